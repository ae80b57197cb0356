#pragma once

// Input methods as a test plays them to a form's Qt view: one that only listens to what the view
// tells it, and one scripted as the desktop's input methods behave when told to drop a
// composition.
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/form_view.h"
#include "platform/forms/text_box_input_method.h"

namespace support {

// What the view tells the input method, each update with whether a text box then takes it.
class ToldInputMethod : public forms::InputMethodLink {
  public:
    ToldInputMethod(const forms::FormView& view, std::vector<std::string>& told)
        : view_(view), told_(told) {}
    void update(Qt::InputMethodQueries) override {
        told_.push_back(view_.inputMethodQuery(Qt::ImEnabled).toBool() ? "update(on)"
                                                                       : "update(off)");
    }
    void reset() override { told_.push_back("reset"); }

  private:
    const forms::FormView& view_;
    std::vector<std::string>& told_;
};

// An input method as the desktop's front ends behave around a reset (the view telling it to
// drop the composition a box completed itself) and as Qt's focus moves. What it sends goes to
// whatever has Qt's focus then, as theirs does; what comes "later" comes once the test lets
// the bus deliver it, never within the reset.
enum class Dropping {
    Quietly,             // says nothing at all
    ReportingNoneLater,  // IBus: the empty composition, once the reset went over the bus
    // fcitx5's Qt front end: commits what it showed within the reset, or into the object losing
    // Qt's focus as the focus moves; it never reports an empty composition.
    CommittingItAtOnce,
    CommittingPartAtOnce,  // the same, keeping back what it marks as not to be committed
    CommittingItLater,     // commits what it showed once the reset went over the bus; no more
};
inline std::string nameOf(Dropping dropping) {
    switch (dropping) {
        case Dropping::Quietly:
            return "DroppingQuietly";
        case Dropping::ReportingNoneLater:
            return "ReportingNoneLater";
        case Dropping::CommittingItAtOnce:
            return "CommittingItAtOnce";
        case Dropping::CommittingPartAtOnce:
            return "CommittingPartAtOnce";
        case Dropping::CommittingItLater:
            return "CommittingItLater";
    }
    return "";
}
inline void PrintTo(Dropping dropping, std::ostream* out) {
    *out << nameOf(dropping);
}

class ScriptedInputMethod : public ToldInputMethod {
  public:
    ScriptedInputMethod(forms::FormView& view, std::vector<std::string>& told, Dropping dropping)
        : ToldInputMethod(view, told), view_(&view), dropping_(dropping) {
        QObject::connect(qApp, &QGuiApplication::focusObjectChanged, &receiver_,
                         [this](QObject* now) {
                             if (dropping_ != Dropping::CommittingItAtOnce || now == view_) return;
                             if (!shown_.isEmpty()) send(view_, {}, std::exchange(shown_, {}));
                         });
    }

    void compose(const QString& text) {
        shown_ = text;
        send(QGuiApplication::focusObject(), text, {});
    }
    void commit(const QString& text) {
        shown_.clear();
        send(QGuiApplication::focusObject(), {}, text);
    }
    void reset() override {
        ToldInputMethod::reset();
        const QString shown = std::exchange(shown_, {});
        QObject* focus = QGuiApplication::focusObject();
        switch (dropping_) {
            case Dropping::Quietly:
                return;
            case Dropping::ReportingNoneLater:
                return late_.push_back({});
            case Dropping::CommittingItAtOnce:
                return send(focus, {}, shown);
            case Dropping::CommittingPartAtOnce: {
                QString letters = shown;
                letters.removeIf([](QChar ch) { return ch.unicode() > 127; });
                return send(focus, {}, letters);
            }
            case Dropping::CommittingItLater:
                return late_.push_back(shown);
        }
    }
    // What it sent in answer to the resets so far (a commit; empty: "no composition").
    void deliverLate() {
        for (const QString& commit : std::exchange(late_, {})) {
            send(QGuiApplication::focusObject(), {}, commit);
        }
    }

  private:
    static void send(QObject* to, const QString& composition, const QString& commit) {
        if (!to) return;
        QInputMethodEvent event(
            composition, {{QInputMethodEvent::Cursor, int(composition.size()), 1, QVariant()}});
        event.setCommitString(commit);
        QApplication::sendEvent(to, &event);
    }

    QPointer<forms::FormView> view_;
    Dropping dropping_;
    QString shown_;
    std::vector<QString> late_;
    QObject receiver_;
};

}  // namespace support
