#include "storage/dbase/index_file.h"

#include "core/foundation/atomic_file.h"
#include "core/foundation/errors.h"

#include <QFile>

namespace quorvant::dbase {

namespace {

constexpr const char* signature = "QUORVANT INDEX 1";
// Far more than a table of the database has, far less than would take long
// to build: a file beyond either is no index file of this program.
constexpr qint64 MaxIndexFileSize = 64 * 1024;
constexpr std::size_t MaxTags = 64;

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

std::vector<TagDef> readIndexFile(const std::filesystem::path& path) {
    QFile file(qtPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EQuorvantError(0, "Cannot open index file " + path.string() + ": " +
                                    file.errorString().toStdString());
    const auto damaged = [&] {
        return EQuorvantError(0, "Index file " + path.string() +
                                     " is damaged. Run \"quorvant-cli db pack\" on the database "
                                     "(or Pack & Reindex in the schedule window's File menu) to "
                                     "repair it.");
    };
    // one byte more than the largest file, to tell a longer one
    const QByteArray text = file.read(MaxIndexFileSize + 1);
    if (text.size() > MaxIndexFileSize)
        throw damaged();
    const QList<QByteArray> lines = text.split('\n');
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
        if (tags.size() == MaxTags)
            throw damaged();
        tags.push_back(std::move(tag));
    }
    return tags;
}

void writeIndexFile(const std::filesystem::path& path, const std::vector<TagDef>& tags) {
    QByteArray text = QByteArray(signature) + "\n";
    for (const auto& tag : tags)
        text += QByteArray::fromStdString(tag.name + "=" + tag.expression + "\n");
    try {
        writeFileAtomically(path, std::string_view(text.constData(), text.size()));
    } catch (const EQuorvantError& e) {
        throw EQuorvantError(0, "Cannot write index file " + path.string() + ": " + e.what());
    }
}

} // namespace quorvant::dbase
