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

#include "app/paneadapters.h"
#include "lookup/dictionaryfolder.h"
#include "lookup/runlookup.h"

class FaceButton;
class LinkLabel;
class MissRow;
class QThread;
class SuggestionWorker;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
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
// | Button1Click                | lookUpQueryShowingErrors() | the button's click          |
// | raduci1Click                | translateSelection()| F2                                 |
// | IncolladallamemoriaF31Click | pasteIntoSourcePane()| F3                                |
// | Copiainmemoria1Click        | copyResults()       | F4                                 |
// | Cercaanchelaformabase1Click | saveBaseFormChoice()| the base-form item toggled         |
// | RzButton1Click              | close()             | ESCI                               |
// | FormActivate                | maximize()          | the first activation               |
// | RunLookup (member)          | lookUpQuery()       | the lookup of the query box        |
// | cleanEdit1                  | cleanQueryEdit()    | the query box's clean-up           |
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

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
  void lookUpQueryShowingErrors();
  void lookUpQuery();
  void pasteIntoSourcePane();
  void copyResults();
  void saveBaseFormChoice();
  void maximize();
  // Speaks the text to speak, or, while speaking, stops.
  void speak();
  void stopSpeaking();
  void openPopupFromKeyboard();

  // Shows the miss row for the query of a lookup that found nothing, and asks for suggestions.
  void showMiss(const std::string& query);
  void hideMiss();
  void receiveSuggestions(quint64 request, const QStringList& words);
  void chooseSuggestion(const QString& word);
  void placeMissRow();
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
  QAction* contextMenuAction_ = nullptr;
  MissRow* missRow_ = nullptr;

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
  bool activated_ = false;
  bool placed_ = false;
  std::optional<zefirano::DictionaryFolder> dictionaryFolder_;
};
