// demo_student ACADEMY_ORIGIN: the simulated student of the demo's classes (see SimulatedStudent).
// Runs where the room service runs (scripts/demo starts it in the demo's private network).
#include "simulated_student.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: demo_student ACADEMY_ORIGIN");
        return 2;
    }
    demo::SimulatedStudent student(QUrl(QString::fromLocal8Bit(argv[1])), demo::studentDevices());
    return app.exec();
}
