#pragma once

// A fresh settings folder for each window test, opened as the program's
// store, and a way to answer the modal message boxes a command shows.

#include "storage/settings_store.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorvant::test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QUORVANT_NO_TIPS", "1");
        ASSERT_TRUE(dir.isValid());
        OpenProgramSettings(SettingsLocation::InFolder(dir.path()));
    }
    void TearDown() override {
        if (ProgramSettingsOpen())
            CloseProgramSettings();
    }
    // Closes and opens the store again, as a new run of the program would.
    void restartSettings() {
        CloseProgramSettings();
        OpenProgramSettings(SettingsLocation::InFolder(dir.path()));
    }

    QTemporaryDir dir;
};

// Answers the next modal dialog with its default button and keeps its text.
class ModalAnswer {
public:
    ModalAnswer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                ++count_;
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start();
    }
    const QString& text() const { return text_; }
    int count() const { return count_; }

private:
    QTimer timer_;
    QString text_;
    int count_ = 0;
};

} // namespace quorvant::test
