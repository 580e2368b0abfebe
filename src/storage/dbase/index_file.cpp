#include "storage/dbase/index_file.h"

#include "foundation/errors.h"

#include <QFile>
#include <QSaveFile>

namespace quorvant::dbase {

namespace {

constexpr const char* signature = "QUORVANT INDEX 1";

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

std::vector<TagDef> readIndexFile(const std::filesystem::path& path) {
    QFile file(qtPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EQuorvantError(0, "Cannot open index file " + path.string() + ": " +
                                    file.errorString().toStdString());
    const QList<QByteArray> lines = file.readAll().split('\n');
    const auto damaged = [&] {
        return EQuorvantError(0,
                              "Index file " + path.string() + " is damaged; rebuild the indexes.");
    };
    if (lines.isEmpty() || lines.front().trimmed() != signature)
        throw damaged();
    std::vector<TagDef> tags;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const auto eq = line.indexOf('=');
        if (eq <= 0)
            throw damaged();
        TagDef tag{line.left(eq).trimmed().toStdString(), line.mid(eq + 1).trimmed().toStdString()};
        if (!parseKeyExpression(tag.expression))
            throw damaged();
        tags.push_back(std::move(tag));
    }
    return tags;
}

void writeIndexFile(const std::filesystem::path& path, const std::vector<TagDef>& tags) {
    QByteArray text = QByteArray(signature) + "\n";
    for (const auto& tag : tags)
        text += QByteArray::fromStdString(tag.name + "=" + tag.expression + "\n");
    QSaveFile file(qtPath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EQuorvantError(0, "Cannot write index file " + path.string() + ": " +
                                    file.errorString().toStdString());
}

} // namespace quorvant::dbase
