// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window.
#pragma once

#include <QWidget>

#include "app/paneadapters.h"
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

  // Returns how RunLookup looks beyond the exact headword, as the popup menu sets it.
  zefirano::LookupOptions lookupOptions() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createControls();
  void createPopupMenu();
  void watchContextMenus();

  PaneResultLines resultLines_;
  ProgressBarSink progress_;
  bool activated_ = false;
  bool placed_ = false;
};

// The window, as the program holds it.
extern TForm1* Form1;
