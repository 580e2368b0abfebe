#pragma once

// A fresh settings folder for each window test, opened as the store of the
// program's session, and a way to answer the modal message boxes a command
// shows.

#include "calculators/session.h"
#include "storage/settings_store.h"
#include "ui/framework/numeric_edit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace quorvant::test {

// A window's numeric field, and a click on one of its buttons, by name.
inline TNumericEdit* edit(QWidget* w, const char* name) {
    return w->findChild<TNumericEdit*>(name);
}
inline void press(QWidget* w, const char* name) {
    w->findChild<QPushButton*>(name)->click();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        open();
    }
    void TearDown() override {
        if (store_)
            store_->Shutdown();
    }
    // Closes and opens the store again, as a new run of the program would
    // (windows of the old session must be gone).
    void restartSettings() {
        store_->Shutdown();
        open();
    }
    TStRegIniEx& settings() { return *store_; }
    TSession& session() { return *session_; }

    QTemporaryDir dir;

private:
    void open() {
        session_.reset();
        store_ = std::make_unique<TStRegIniEx>(SettingsLocation::InFolder(dir.path()));
        session_ = std::make_unique<TSession>(*store_);
        session_->SetTipsAllowed(false); // no tip of the day over the windows under test
    }
    std::unique_ptr<TStRegIniEx> store_;
    std::unique_ptr<TSession> session_;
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
