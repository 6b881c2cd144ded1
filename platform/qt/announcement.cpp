#include "platform/qt/announcement.h"

#include <QAccessible>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace vcl::qt {

namespace {

// What the reader is told, in a status bar of the window's own: Orca 43 speaks a notification that
// is shown without being asked (the toolkit has no announcement of its own before Qt 6.8), and
// one inside a status bar by its text alone, without calling it a notification. Neither is among
// the window's children, so the tree a reader walks stays the window as it is shown; each names
// its parent, which the reader asks for when the notification comes.
class Notice : public QAccessibleInterface {
public:
    Notice(QAccessible::Role role, QAccessibleInterface* parent, QString text)
        : role_(role), parent_(parent), text_(std::move(text)) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? child_ : nullptr; }
    int childCount() const override { return child_ ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child && child == child_ ? 0 : -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override { return {}; }

    void SetChild(QAccessibleInterface* child) { child_ = child; }

private:
    QAccessible::Role role_;
    QAccessibleInterface* parent_;
    QAccessibleInterface* child_ = nullptr;
    QString text_;
};

// The results of one window waiting for the end of the turn, and the notification that tells
// them. It lives as long as its window.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget* window) : QObject(window) {
        status_ = new Notice(QAccessible::StatusBar, QAccessible::queryAccessibleInterface(window), {});
        statusId_ = QAccessible::registerAccessibleInterface(status_);
    }
    ~Announcer() override {
        Withdraw();
        QAccessible::deleteAccessibleInterface(statusId_);
    }

    void Add(QWidget* source, const QString& text) {
        if (pending_.empty())
            QMetaObject::invokeMethod(
                this, [this] { Tell(); }, Qt::QueuedConnection);
        for (Result& result : pending_) {
            if (result.source == source) {
                result.text = text;
                return;
            }
        }
        pending_.push_back({source, text});
    }

private:
    struct Result {
        QPointer<QWidget> source;
        QString text;
    };

    void Tell() {
        std::vector<Result> results;
        for (Result& result : pending_)
            if (result.source) results.push_back(result);
        pending_.clear();
        if (results.empty()) return;
        QString said = results.front().text;
        if (results.size() > 1) {
            said.clear();
            for (const Result& result : results) {
                const QAccessibleInterface* holder = QAccessible::queryAccessibleInterface(result.source);
                const QString name = holder ? holder->text(QAccessible::Name) : QString();
                if (!said.isEmpty()) said += ", ";
                said += name.isEmpty() ? result.text : name + " " + result.text;
            }
        }
        // The notification a reader has not yet come to is gone when it asks for it, and the
        // reader passes over it: only the newest is read.
        Withdraw();
        auto* notification = new Notice(QAccessible::Notification, status_, said);
        notificationId_ = QAccessible::registerAccessibleInterface(notification);
        status_->SetChild(notification);
        QAccessibleEvent shown(notification, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    void Withdraw() {
        if (!notificationId_) return;
        status_->SetChild(nullptr);
        QAccessible::deleteAccessibleInterface(notificationId_);
        notificationId_ = 0;
    }

    Notice* status_ = nullptr;
    QAccessible::Id statusId_ = 0;
    QAccessible::Id notificationId_ = 0;
    std::vector<Result> pending_;
};

}  // namespace

void AnnounceResult(QWidget* source, const QString& text) {
    // Without a reader listening there is no one to tell.
    if (!source || !source->isVisible() || !QAccessible::isActive()) return;
    QWidget* window = source->window();
    Announcer* announcer = nullptr;
    for (QObject* child : window->children())
        if (!announcer) announcer = dynamic_cast<Announcer*>(child);
    if (!announcer) announcer = new Announcer(window);
    announcer->Add(source, text);
}

}  // namespace vcl::qt
