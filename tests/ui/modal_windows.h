#pragma once
// Window tests answer the dialogs they open: act runs on the next modal
// window of type T once it shows.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace lawcrate::testing {

template <class T, class Act> void whenModal(Act act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start();
}

} // namespace lawcrate::testing
