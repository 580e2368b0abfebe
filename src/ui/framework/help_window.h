#pragma once

#include <QDialog>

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

private:
    explicit THelpWindow(QWidget* parent = nullptr);
    void search(const QString& words);

    QTextBrowser* browser_;
    QLineEdit* searchEdit_;
};

// Opens the help window at a topic.
void showHelp(int topic);

} // namespace quorvant
