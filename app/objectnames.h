// SPDX-License-Identifier: GPL-3.0-or-later
// The object names of the window's controls and menu items: their described names, by which
// tests, the settings and screen readers find them. The window and its tests take them from
// here alone, and they never change.
#pragma once

namespace zefirano::objectname {

inline constexpr char kWindow[] = "Form1";
inline constexpr char kResizerPanel[] = "NoBDEResizerPanel1";
inline constexpr char kFrame[] = "GroupBox1";
inline constexpr char kSourceLabel[] = "Label1";
inline constexpr char kResultLabel[] = "Label2";
inline constexpr char kHomePageLink[] = "RzURLLabel1";
inline constexpr char kTranslateButton[] = "Button1";
inline constexpr char kResultPane[] = "Memo1";
inline constexpr char kQueryEdit[] = "Edit1";
inline constexpr char kSourcePane[] = "Memo2";
inline constexpr char kSweepBox[] = "CheckBox1";
inline constexpr char kProgressBar[] = "ProgressBar1";
inline constexpr char kExitButton[] = "RzButton1";
inline constexpr char kInstructions[] = "RzPanel1";
inline constexpr char kPopupMenu[] = "PopupMenu1";
inline constexpr char kTranslateItem[] = "raduci1";
inline constexpr char kPasteItem[] = "IncolladallamemoriaF31";
inline constexpr char kCopyItem[] = "Copiainmemoria1";
inline constexpr char kBaseFormItem[] = "Cercaanchelaformabase1";
inline constexpr char kSpeakItem[] = "Ascoltalapronuncia1";
inline constexpr char kMissRow[] = "RigaNonTrovata";
// The row over the result pane for a reader's lookup that reached entries, or an error.
inline constexpr char kLookupRow[] = "RigaCercata";

}  // namespace zefirano::objectname
