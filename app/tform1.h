// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window.
#pragma once

#include <QWidget>
#include <optional>

#include "app/paneadapters.h"
#include "lookup/dictionaryfolder.h"
#include "lookup/runlookup.h"

class FaceButton;
class LinkLabel;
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
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  ResizerPanel* NoBDEResizerPanel1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  TextPane* Memo1;
  QLineEdit* Edit1;
  TextPane* Memo2;
  QCheckBox* CheckBox1;
  QProgressBar* ProgressBar1;
  QMenu* PopupMenu1;
  QAction* raduci1;
  FaceButton* RzButton1;
  QLabel* RzPanel1;
  LinkLabel* RzURLLabel1;
  QAction* IncolladallamemoriaF31;
  QAction* Copiainmemoria1;
  QAction* Cercaanchelaformabase1;

  // The commands.
  void Button1Click();
  void raduci1Click();
  void RzButton1Click();
  void FormActivate();
  void Copiainmemoria1Click();
  void IncolladallamemoriaF31Click();
  void Cercaanchelaformabase1Click();

  // Looks the query of Edit1 up and shows the results in Memo1.
  void RunLookup();

  // Looks up a text handed to the window from outside as F2 looks up a selection, but leaves the
  // clipboard and Memo2 alone. An empty text gets the message for an empty selection.
  void lookUpText(const QString& text);

  // Looks up the text selected in any application: the primary selection where the platform
  // has one, else the clipboard.
  void lookUpSelection();

  // Makes the lookups read the dictionary folder at path in place of the one beside the program.
  void setDictionaryFolder(const std::string& path);
  // Returns how RunLookup looks beyond the exact headword, as the popup menu sets it.
  zefirano::LookupOptions lookupOptions() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Cleans the text of Edit1 into the query, as the base-form item says, and writes it back.
  std::string cleanEdit1();
  void createControls();
  void createPopupMenu();
  void watchContextMenus();
  zefirano::DictionaryFolder dictionaryFolder() const;

  PaneResultLines resultLines_;
  ProgressBarSink progress_;
  bool activated_ = false;
  bool placed_ = false;
  std::optional<zefirano::DictionaryFolder> dictionaryFolder_;
};

// The window, as the program holds it.
extern TForm1* Form1;
