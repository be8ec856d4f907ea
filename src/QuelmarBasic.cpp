#include "QuelmarApplication.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarHelpUn.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Quelmar::InitApplication();
    TQuelmarMainFm mainFm;
    TQuelmarHelpFm helpFm(mainFm.VersionAndBuildLb->text());
    mainFm.SetHelpWindow(&helpFm);
    mainFm.show();
    return application.exec();
}
