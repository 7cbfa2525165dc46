// SPDX-License-Identifier: GPL-3.0-or-later
// Zefirano Inglese-Italiano: start-up.
#include "app/errorbox.h"
#include "app/tform1.h"
#include "app/zefiranoapplication.h"

TForm1* Form1 = nullptr;

int main(int argc, char* argv[]) {
  zefirano::ZefiranoApplication application(argc, argv);
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
