#include "storage/settings_names.h"

namespace quorvant {

QString EncodeSettingsName(std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    QString encoded;
    encoded.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'_')
            encoded += u"__";
        else if (ch == u'/')
            encoded += u"_s";
        else if (ch == u'\\')
            encoded += u"_b";
        else
            encoded += ch;
    }
    return encoded;
}

std::string DecodeSettingsName(const QString& encoded) {
    QString name;
    name.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar ch = encoded[i];
        if (ch == u'_' && i + 1 < encoded.size()) {
            const QChar next = encoded[i + 1];
            if (next == u'_' || next == u's' || next == u'b') {
                name += next == u'_' ? u'_' : next == u's' ? u'/' : u'\\';
                ++i;
                continue;
            }
        }
        name += ch;
    }
    return name.toStdString();
}

QString SettingsGroupPath(std::string_view keyPath) {
    QString group;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string_view::npos)
            end = keyPath.size();
        if (end > start) {
            if (!group.isEmpty())
                group += u'/';
            group += EncodeSettingsName(keyPath.substr(start, end - start));
        }
        start = end + 1;
    }
    return group;
}

} // namespace quorvant
