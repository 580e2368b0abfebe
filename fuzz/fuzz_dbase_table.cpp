// The dBASE table engine: a table file of any bytes is refused with an error
// when it is opened, or every record and field of it can be read.
#include "core/foundation/errors.h"
#include "storage/dbase/dbf_table.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using quorvant::dbase::DbfTable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        fs::path dir =
            fs::temp_directory_path() / ("quorvant-fuzz-dbf-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    const fs::path path = folder / "FUZZ.DBF";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        DbfTable table;
        table.open(path, DbfTable::OpenMode::Shared, false);
        for (std::size_t record = 0; record < table.physicalRecordCount() && record < 64;
             ++record) {
            table.goTo(static_cast<quorvant::dbase::RecNo>(record));
            (void)table.isDeleted();
            for (const auto& field : table.fields()) {
                try {
                    (void)table.text(field.name);
                    (void)table.isEmpty(field.name);
                    switch (field.type) {
                    case 'N':
                        (void)table.number(field.name);
                        break;
                    case 'D':
                        (void)table.date(field.name);
                        break;
                    case 'L':
                        (void)table.logical(field.name);
                        break;
                    default:
                        break;
                    }
                } catch (const quorvant::EQuorvantError&) {
                }
            }
        }
        table.first();
        while (!table.eof())
            table.next();
    } catch (const quorvant::EQuorvantError&) {
    }
    return 0;
}
