// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "app/lookuprequest.h"
#include "app/objectnames.h"
#include "app/paneadapters.h"
#include "lookup/dictionaryfolder.h"
#include "lookup/runlookup.h"

class QThread;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace zefirano {

class FaceButton;
class LinkLabel;
class MissRow;
class SuggestionWorker;
class ResizerPanel;
class TextPane;

// The main window: the source pane, the result pane, the sweep check box, the progress bar,
// the instructions, the exit button, the link label and the popup menu with the commands.
//
// The window was first described with a form designer's names. Each control keeps its described
// name as its objectName, so that tests, settings and the description still find it by that
// name; the code names it by its role:
//
// | described name (objectName) | code name           | what                               |
// |-----------------------------|---------------------|------------------------------------|
// | TForm1, Form1               | MainWindow          | the window (objectName "Form1")    |
// | NoBDEResizerPanel1          | resizerPanel_       | the panel that rescales the rest   |
// | GroupBox1                   | frame_              | the group box around the controls  |
// | Label1                      | sourceLabel_        | "ENGLISH :"                        |
// | Label2                      | resultLabel_        | "ITALIANO :"                       |
// | RzURLLabel1                 | homePageLink_       | the web address                    |
// | Button1                     | translateButton_    | the hidden TRADUZIONE button       |
// | Memo1                       | resultPane_         | the results (lower pane)           |
// | Edit1                       | queryEdit_          | the hidden query box               |
// | Memo2                       | sourcePane_         | the text to translate (upper pane) |
// | CheckBox1                   | sweepBox_           | FRASI E SOTTOSTRINGHE              |
// | ProgressBar1                | progressBar_        | the sweep's progress               |
// | RzButton1                   | exitButton_         | ESCI                               |
// | RzPanel1                    | instructions_       | the instructions                   |
// | PopupMenu1                  | popupMenu_          | the popup menu                     |
// | raduci1                     | translateAction_    | Traduci (F2)                       |
// | IncolladallamemoriaF31      | pasteAction_        | Incolla dalla memoria (F3)         |
// | Copiainmemoria1             | copyAction_         | Copia in memoria (F4)              |
// | Cercaanchelaformabase1      | baseFormAction_     | Cerca anche la forma base          |
// | Ascoltalapronuncia1         | speakAction_        | Ascolta la pronuncia (F5)          |
// | RigaNonTrovata              | missRow_            | the miss and its suggestions       |
// | RigaCercata                 | lookupRow_          | what was looked up, and how        |
// | Button1Click                | lookUpQueryBox()    | the button's click: lookUp(Edit1)  |
// | raduci1Click                | translateSelection()| F2                                 |
// | IncolladallamemoriaF31Click | pasteIntoSourcePane()| F3                                |
// | Copiainmemoria1Click        | copyResults()       | F4                                 |
// | Cercaanchelaformabase1Click | saveBaseFormChoice()| the base-form item toggled         |
// | RzButton1Click              | close()             | ESCI                               |
// | FormActivate                | maximize()          | the first activation               |
// | RunLookup (member)          | lookUp(request)     | every lookup of the window         |
// | cleanEdit1                  | cleanQueryEdit()    | the query box's clean-up           |
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Which mode a command of the window acts in.
  enum class CommandMode {
    kBoth,    // ticked or not
    kReader,  // only with "Cerca anche la forma base" ticked; disabled otherwise
  };

  // One command of the window: a popup menu item (or a key alone), its key, the mode it acts
  // in. The keys act from whichever control has the focus; in the two panes the window takes
  // them before the text box does, also those that Qt's text boxes bind themselves (on X11,
  // Ctrl+D is Delete and Ctrl+K deletes to the line's end).
  struct Command {
    const char* item;     // the item's objectName; nullptr for a key with no item
    const char* caption;  // the item's caption, its access key after "&"
    QKeyCombination key;  // Qt::Key_unknown: none
    CommandMode mode;
    void (MainWindow::*run)();
  };

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Looks request up: cleans its text into the query (a request from the query box comes
  // cleaned), writes the query into the query box, shows the entries in the result pane, and a
  // reader's miss in the miss row. An error of the lookup is shown in the error box; what was
  // shown before it stays. Nothing is looked up when the text cleans up to nothing. F2, the
  // button, the desktop's requests and the suggestions all come here.
  void lookUp(const LookupRequest& request);

  // Looks up a text handed to the window from outside as F2 looks up a selection, but leaves the
  // clipboard and the source pane alone. An empty text gets the message for an empty selection.
  void lookUpText(const QString& text);

  // Looks up the text selected in any application: the primary selection where the platform
  // has one, else the clipboard.
  void lookUpSelection();

  // Makes the lookups read the dictionary folder at path in place of the one beside the program.
  void setDictionaryFolder(const std::string& path);
  // Returns how a lookup looks beyond the exact headword, as the popup menu sets it.
  zefirano::LookupOptions lookupOptions() const;

  // The controls that benchmarks drive.
  TextPane* sourcePane() const { return sourcePane_; }
  TextPane* resultPane() const { return resultPane_; }
  QCheckBox* sweepBox() const { return sweepBox_; }
  QAction* translateAction() const { return translateAction_; }
  MissRow* missRow() const { return missRow_; }
  QLabel* lookupRow() const { return lookupRow_; }

  // The text that "Ascolta la pronuncia" speaks: the selection of the source pane, or else the
  // headword of the first entry in the result pane; empty when there is neither.
  QString textToSpeak() const;

  // True from F5 until the pronunciation has ended (speechEnded).
  bool isSpeaking() const { return speaking_; }

 signals:
  // The suggestions for the miss on show have arrived (in the miss row).
  void suggestionsShown();
  // A pronunciation has ended; message is empty when it was played, else why it was not.
  void speechEnded(const QString& message);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The commands.
  void translateSelection();
  void lookUpQueryBox();
  void pasteIntoSourcePane();
  void copyResults();
  void saveBaseFormChoice();
  void maximize();
  // Speaks the text to speak, or, while speaking, stops.
  void speak();
  void stopSpeaking();
  void openPopupFromKeyboard();
  void zoomIn();
  void zoomOut();
  void resetZoom();
  // Sets the zoom step, keeps it for the next run and lays the text out again.
  void setZoomStep(int step);
  // Gives the resizer the reader's text scale and floor, or none in the plain mode.
  void applyTextScale();

 public:
  // The window's one table of keys and menu items, in the order of the popup menu. The access
  // keys of the captions differ from one another (T, I and C are the first three items').
  // The base-form item, a switch with no key, follows them after a separator.
  static constexpr Command kCommands[] = {
      {objectname::kTranslateItem, "&Traduci", Qt::Key_F2, CommandMode::kBoth,
       &MainWindow::translateSelection},
      {objectname::kPasteItem, "&Incolla dalla memoria", Qt::Key_F3, CommandMode::kBoth,
       &MainWindow::pasteIntoSourcePane},
      {objectname::kCopyItem, "&Copia in memoria", Qt::Key_F4, CommandMode::kBoth,
       &MainWindow::copyResults},
      {objectname::kSpeakItem, "&Ascolta la pronuncia", Qt::Key_F5, CommandMode::kBoth,
       &MainWindow::speak},
      {nullptr, nullptr, Qt::SHIFT | Qt::Key_F10, CommandMode::kBoth,
       &MainWindow::openPopupFromKeyboard},
      // The reader's zoom of all text, in steps (Ctrl+= is Ctrl++ without Shift).
      {nullptr, nullptr, Qt::CTRL | Qt::Key_Plus, CommandMode::kReader, &MainWindow::zoomIn},
      {nullptr, nullptr, Qt::CTRL | Qt::Key_Equal, CommandMode::kReader, &MainWindow::zoomIn},
      {nullptr, nullptr, Qt::CTRL | Qt::Key_Minus, CommandMode::kReader, &MainWindow::zoomOut},
      {nullptr, nullptr, Qt::CTRL | Qt::Key_0, CommandMode::kReader, &MainWindow::resetZoom},
  };

  // The smallest text the reader's mode draws, in points at the screen's real resolution.
  static constexpr double kFloorPoints = 9.0;
  // The zoom's steps: each multiplies all text by kZoomStep, from kMinZoomStep to kMaxZoomStep.
  static constexpr double kZoomStep = 1.15;
  static constexpr int kMinZoomStep = -6;
  static constexpr int kMaxZoomStep = 12;
  // The zoom step on show, and the factor of all text in the reader's mode (1 unticked).
  int zoomStep() const { return zoomStep_; }

 private:
  // The action of each row of kCommands, in its order.
  QList<QAction*> commandActions_;
  // Enables the reader's commands as the base-form item says.
  void enableReaderCommands();
  // True in the reader's mode: "Cerca anche la forma base" ticked.
  bool readerMode() const;
  // F2 in the reader's mode: the selection of the focused pane (the result pane's, to follow a
  // word of an answer; else the upper pane's), or the word at its caret.
  void lookUpFromPane();
  // The row over the result pane for a lookup that reached entries, an error, or nothing to
  // look up; hidden by hideRows() with the miss row.
  void showLookupRow(const QString& text, bool error = false);
  void hideRows();
  // Says that there is nothing to look up, with the old result cleared.
  void showNothingToLookUp();
  // The lookup row and the miss row placed over the result pane, as high as their font.
  void placeRows();

  // Shows the miss row for the query of a lookup that found nothing, and asks for suggestions.
  void showMiss(const std::string& query);
  void hideMiss();
  void receiveSuggestions(quint64 request, const QStringList& words);
  void chooseSuggestion(const QString& word);
  void nameForAssistiveTechnologies();

  // Cleans the text of the query box into the query, as the base-form item says, and writes it
  // back.
  std::string cleanQueryEdit();
  // Tells the user that a text of length characters was cut to what the query box holds, when
  // it was.
  void tellIfCut(qsizetype length);
  void createControls();
  void createPopupMenu();
  void watchContextMenus();
  zefirano::DictionaryFolder dictionaryFolder() const;

  ResizerPanel* resizerPanel_ = nullptr;
  QGroupBox* frame_ = nullptr;
  QLabel* sourceLabel_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  LinkLabel* homePageLink_ = nullptr;
  QPushButton* translateButton_ = nullptr;
  TextPane* resultPane_ = nullptr;
  QLineEdit* queryEdit_ = nullptr;
  TextPane* sourcePane_ = nullptr;
  QCheckBox* sweepBox_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  FaceButton* exitButton_ = nullptr;
  QLabel* instructions_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* translateAction_ = nullptr;
  QAction* pasteAction_ = nullptr;
  QAction* copyAction_ = nullptr;
  QAction* baseFormAction_ = nullptr;
  QAction* speakAction_ = nullptr;
  QAction* stopSpeakingAction_ = nullptr;  // Escape, while speaking
  MissRow* missRow_ = nullptr;
  QLabel* lookupRow_ = nullptr;

  // Suggestions are made on a thread of their own, started at the first miss, so that loading
  // the spelling dictionaries never holds the window; only the answer to the last request shows.
  QThread* suggestionThread_ = nullptr;
  QPointer<SuggestionWorker> suggestionWorker_;
  std::shared_ptr<std::atomic<quint64>> suggestionRequest_ =
      std::make_shared<std::atomic<quint64>>(0);

  // The pronunciation is synthesised and played on a thread of its own, one at a time, a
  // sentence after another; asked to stop, it ends at once.
  std::jthread speechThread_;
  bool speaking_ = false;

  PaneResultLines resultLines_;
  ProgressBarSink progress_;
  int zoomStep_ = 0;
  bool activated_ = false;
  bool placed_ = false;
  std::optional<zefirano::DictionaryFolder> dictionaryFolder_;
};

}  // namespace zefirano
