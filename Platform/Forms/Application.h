#pragma once
// The programs' application object and the report of an error nothing else caught: an error
// that escapes a handler of an event (a click, a key, a timer, a queued call) is shown in a
// box and the program goes on; one that escapes everything else is shown before the end.

#include <QApplication>
#include <QString>

#include <exception>

namespace Forms {

// What every program's main and the test main construct in place of QApplication. Until a
// program installs the report its event delivery is QApplication's own.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Called by each program's start-up function: from then on an error escaping an event's
// handler is reported by reportFailure, and std::terminate reports the error in flight
// before the program ends.
void installFailureReport();
bool failureReportInstalled();

// The box's text for an error: "Ошибка выполнения" with the number and description of our
// own errors, the kind of a standard one, "неизвестная ошибка" for anything else.
QString failureText(std::exception_ptr error);
// Shows failureText in a critical box under the program's title (and on stderr).
void reportFailure(std::exception_ptr error);

} // namespace Forms
