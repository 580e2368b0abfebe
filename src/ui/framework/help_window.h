#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

class QTextBrowser;
class QLineEdit;

namespace quorvant {

// Help topic numbers the windows pass.
namespace HelpTopic {
inline constexpr int Contents = 0;
inline constexpr int HelpOnHelp = 98;
inline constexpr int Search = -1;
inline constexpr int Options = 301;
inline constexpr int PrinterSetup = 344;
} // namespace HelpTopic

// The program's own help window: topics written as HTML, reached by number.
class THelpWindow : public QDialog {
    Q_OBJECT
public:
    // The one help window of the program, created on first use.
    static THelpWindow& instance();

    // Shows the page of a topic number; an unknown number shows the contents.
    void showTopic(int topic);
    // The page a topic number maps to ("contents.html" for an unknown number).
    static QString pageOf(int topic);
    // Every topic number and its page, each number once.
    static const std::vector<std::pair<int, QString>>& topicPages();

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return searchEdit_; }

    // Shows the topics that contain the words, as a page of the history
    // (Back returns to it).
    void search(const QString& words);

private:
    explicit THelpWindow(QWidget* parent = nullptr);
    void followLink(const QUrl& link);
    void clearFocusMark();

    QTextBrowser* browser_;
    QLineEdit* searchEdit_;
};

// Opens the help window at a topic.
void showHelp(int topic);

// How web and mail addresses are opened: with the desktop's own programs
// (false when none could be started); tests put their own in its place.
std::function<bool(const QUrl&)>& externalUrlOpener();
// Opens a web or mail address; when no program could open it, a message
// says so and gives the address. True when it was opened.
bool openExternalUrl(QWidget* parent, const QUrl& url);

} // namespace quorvant
