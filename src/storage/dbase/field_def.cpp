#include "storage/dbase/field_def.h"

namespace quorvant::dbase {

std::string describeField(const FieldDef& field) {
    std::string text = field.name + " " + field.type + " " + std::to_string(field.width);
    if (field.type == 'N')
        text.append(".").append(std::to_string(field.decimals));
    return text;
}

} // namespace quorvant::dbase
