// The .ref refinance analysis file reader: any bytes are refused with an
// error and leave the record as it was, or give a record that saves and loads
// back to the same image.
#include "calculators/buf_refinance.h"
#include "calculators/refinance_record.h"
#include "core/foundation/errors.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace quorvant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const QString dir = QDir::tempPath() + "/quorvant-fuzz-ref-" + QString::number(getpid());
        QDir().mkpath(dir);
        return dir.toStdString();
    }();
    const std::string path = folder + "/input.ref";
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TbufRefinance buffer;
    const RefinanceRecordBytes before = EncodeRefinanceRecord(buffer.Record);
    try {
        buffer.LoadFromFile(path);
    } catch (const EQuorvantError&) {
        // a refused file changes nothing
        if (EncodeRefinanceRecord(buffer.Record) != before)
            std::abort();
        return 0;
    }
    // an accepted file saves and loads back to the same record image
    const RefinanceRecordBytes loaded = EncodeRefinanceRecord(buffer.Record);
    const std::string again = folder + "/again.ref";
    buffer.SaveToFile(again);
    TbufRefinance other;
    other.LoadFromFile(again);
    if (EncodeRefinanceRecord(other.Record) != loaded)
        std::abort();
    return 0;
}
