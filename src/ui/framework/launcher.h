#pragma once

#include "ui/framework/calc_form.h"

#include <QLockFile>
#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

namespace quorvant {

class TStRegIniEx;

// A calculator kind the launcher opens: its button, menu item and window.
struct TCalcKind {
    QString name;          // the kind's caption, e.g. "Loan Calculator"
    const char* button;    // button name
    QString buttonCaption; // leading blanks included
    QString menuCaption;
    QString hint;
    // Makes a window of the kind in a session; empty while the calculator is
    // not built.
    std::function<TCalcForm*(TSession&, QWidget*)> create;
    // The files a window of the kind opens: their extension, the bytes they
    // begin with, and how a new window opens one (false, after its message,
    // when it could not).
    QString fileExtension = {};
    QByteArray fileMagic = {};
    std::function<bool(TCalcForm*, const QString&)> openFile = {};
};

// The launcher: menus, calculator buttons, preferences, help; opens up to two
// windows of each calculator kind.
class TfrmLoanCalcMain : public QMainWindow {
    Q_OBJECT
public:
    // The launcher of `session`, which has a settings store and outlives it.
    explicit TfrmLoanCalcMain(TSession& session, QWidget* parent = nullptr);
    ~TfrmLoanCalcMain() override;

    // Opens one more window of a kind when a slot is free; the window, or
    // nullptr when both slots are taken (the maximum message was shown).
    TCalcForm* OpenCalculator(const QString& kind);
    // Opens a saved file (a schedule, an analysis) in a new window of its
    // kind, told by its extension or else by its first bytes. The window, or
    // nullptr with the reason in `why`.
    TCalcForm* OpenFile(const QString& path, QString& why);
    // File > Recent Files: opens one of the files opened or saved last; one
    // that is gone is taken off the list, with a message.
    void openRecentFile(const QString& path);
    const std::array<TCalcSlot, 2>& kindSlots(const QString& kind) { return slots_[kind]; }
    QMenu* windowsMenu() const { return mnuWindows_; }
    QAction* preference(const char* name) const;
    QPushButton* kindButton(const char* name) const;

    // The tip of the day: the tip after the one shown last, and the user's
    // "Show Tips at Startup" kept in the settings.
    void showTipOfTheDay();
    bool tipsAtStartup() const;
    // What the first activation brings: on the first run the schedule
    // database's preparation, then (when wanted) the tip of the day, once
    // the progress window is closed.
    void startUp(bool prepareDatabase, bool tips);

    static const std::vector<TCalcKind>& Kinds();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void restorePosition();
    void updateWindowsMenu();
    void buildButtons();
    void applyButtonHints();
    void openUrl(const QString& settingName, const QString& fallback);
    void emailSupport();
    void whatsNew();
    void contribution();
    QString setting(const QString& name, const QString& fallback) const;

    TSession& session_;
    TStRegIniEx& store_;
    std::map<QString, std::array<TCalcSlot, 2>> slots_;
    QMenu* mnuWindows_ = nullptr;
    bool firstActivation_ = true;
    bool shown_ = false;
    QPoint intendedPosition_;
    // held while this launcher runs; a second launcher of the same settings
    // opens beside the first and does not store its position
    std::unique_ptr<QLockFile> running_;
    bool secondLauncher_ = false;
};

// The gradient background of the launcher: bands from near black at the top
// to bright blue at the bottom. Nothing is painted for an empty area.
class TGradientBackground : public QWidget {
    Q_OBJECT
public:
    explicit TGradientBackground(QWidget* parent = nullptr) : QWidget(parent) {}
    void setColoured(bool on) {
        coloured_ = on;
        update();
    }
    bool coloured() const { return coloured_; }
    // The bands of a client height: first row, row count and blue of each.
    struct Band {
        int top, height, blue;
    };
    static std::vector<Band> bands(int height, int colourCount = 256);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool coloured_ = true;
};

} // namespace quorvant
