#pragma once

#include "storage/schedule_store.h"

#include <QDialog>

#include <filesystem>

class QLabel;
class QProgressBar;

namespace quorvant {

// "Progress...": the label, a bar from 0 to 100 and OK, shown while the
// schedule database is packed and its indexes rebuilt. It has its own
// database object on the folder it is given.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(std::filesystem::path databaseFolder, QWidget* parent = nullptr);
    ~TfrmProgress() override;

    // "Packing...", the database's Pack, "Finished".
    void Pack();
    // "Creating indexes...", the database's RebuildIndexes, "Finished".
    void RebuildIndexes();

    QString labelText() const;
    int progress() const;

private:
    void setProgress(int percent);

    ScheduleStore db_;
    QLabel* label_;
    QProgressBar* bar_;
};

// The first run's preparation of the schedule database in `folder`: an
// empty database when none of its tables exists yet, then pack and index
// rebuild shown in a progress window, which closes by itself
// PreparedWindowSeconds after it is finished (or when the user closes it). An error goes to the
// error box and ends the preparation. Returns the progress window, or null when the preparation
// failed before it could be shown.
inline constexpr int PreparedWindowSeconds = 3;
TfrmProgress* PrepareScheduleDatabase(const std::filesystem::path& folder, QWidget* parent);

} // namespace quorvant
