#include "tv_finder.h"

#include "port_text.h"
#include "search_button.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace {

const QString FindCaption = u"Find TV"_s;

// The most TVs the list offers. A home holds a few TVs; a list much longer
// than twenty outgrows a small laptop screen (some 25 px an entry beside the
// dialog on 768 px) and is past reading through, while a flood of forged
// hits would make it thousands long.
constexpr std::size_t MaxChoiceEntries = 20;
const QString StopCaption = u"Stop"_s;

QString countText(qsizetype count)
{
    if (count == 0)
        return u"No TV found on this network"_s;
    return count == 1 ? u"1 TV found"_s : u"%1 TVs found"_s.arg(count);
}

// The arrow a drop-down list shows, in the field's own style.
QIcon dropDownIcon(const QWidget *field)
{
    constexpr int Side = 16;
    const qreal ratio = field->devicePixelRatioF();
    QPixmap pixmap(QSize(Side, Side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(field);
    option.rect = QRect(3, 3, Side - 6, Side - 6);
    field->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, field);
    return QIcon(pixmap);
}

// A menu takes "&" for a mnemonic; a TV's name is shown as it is.
QString menuText(const QString &label)
{
    QString text = label;
    return text.replace(u'&', u"&&"_s);
}

} // namespace

TvFinder::TvFinder(
    std::unique_ptr<TvSearch> search, SearchButton *button, const Fields &fields, QObject *parent)
    : QObject(parent)
    , m_search(search.release())
    , m_button(button)
    , m_fields(fields)
    , m_tvs(MaxChoiceEntries)
{
    m_button->setText(FindCaption);
    m_button->setAccessibleName(FindCaption);
    m_button->setToolTip(u"Search this PC's networks for TVs"_s);
    connect(m_button, &QPushButton::clicked, this, &TvFinder::onButtonClicked);
    if (m_search) {
        m_search->setParent(this);
        connect(m_search, &TvSearch::tvFound, this, &TvFinder::onTvFound);
        connect(m_search, &TvSearch::finished, this, &TvFinder::onFinished);
    }
    m_button->setEnabled(m_search != nullptr);
    // Any key or click in the host field, before it edits anything: a
    // selection (Ctrl+A) followed by typing must not be split by a fill.
    m_fields.tvHost->installEventFilter(this);
    connect(m_fields.tvHost, &QLineEdit::textEdited, this, [this] { m_fillRule.userTouched(); });
    // The note names the TV in the field, not one the field no longer holds.
    connect(m_fields.tvHost, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_filled && text != QString::fromStdString(m_filled->address)) {
            m_filled.reset();
            updateNote();
        }
    });
    createChoice();
    showSearchState();
}

TvFinder::~TvFinder()
{
    // The dialog's widgets may be gone already: only the search is ended.
    if (isSearching())
        m_search->cancel();
}

void TvFinder::createChoice()
{
    m_choiceAction
        = m_fields.tvHost->addAction(dropDownIcon(m_fields.tvHost), QLineEdit::TrailingPosition);
    m_choiceAction->setText(u"TVs found"_s);
    m_choiceAction->setToolTip(u"Choose one of the TVs found (Alt+Down)"_s);
    connect(m_choiceAction, &QAction::triggered, this, &TvFinder::showChoice);
    for (const QKeySequence &key :
        {QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::Key_F4)}) {
        auto *shortcut = new QShortcut(key, m_fields.tvHost, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &TvFinder::showChoice);
    }
    m_choiceMenu = new QMenu(m_fields.tvHost);
    m_choiceMenu->setAccessibleName(u"TVs found"_s);
    m_choiceMenu->setWindowTitle(u"TVs found"_s); // its window's, not the program's
    m_choiceMenu->setToolTipsVisible(true); // the names whole
    updateChoice();
}

void TvFinder::reset(TvFillRule::Mode mode)
{
    stop();
    m_tvs.clear();
    m_filled.reset();
    showFound();
    m_fillRule = TvFillRule(mode);
    // On a first run "PC RemoteHost :" holds what was detected.
    m_pcAddressRule.opened(m_fields.pcAddress->text(), mode == TvFillRule::Mode::FirstRun);
    m_startWhenShown = mode == TvFillRule::Mode::FirstRun;
    Q_EMIT statusChanged({});
}

void TvFinder::dialogShown()
{
    if (!m_startWhenShown)
        return;
    m_startWhenShown = false;
    start();
}

void TvFinder::stop()
{
    if (!isSearching())
        return;
    m_searching = false;
    m_portLookup.abandon();
    m_search->cancel();
    showSearchState();
    updateNote();
    Q_EMIT statusChanged(m_tvs.size() == 0 ? u"Search stopped"_s
                                           : u"Search stopped: %1"_s.arg(countText(foundCount())));
}

bool TvFinder::isSearching() const
{
    return m_searching && (m_search->isRunning() || m_portLookup.isRunning());
}

void TvFinder::onButtonClicked()
{
    if (isSearching())
        stop();
    else
        start();
}

void TvFinder::start()
{
    if (!m_search)
        return;
    const QString portText = m_fields.tvPort->text().trimmed();
    const PortText port = readPortText(portText.toStdString());
    if (port.kind != PortText::Kind::Number && port.kind != PortText::Kind::ServiceName) {
        showSearchState();
        Q_EMIT portUnusable();
        return;
    }
    m_tvs.clear();
    showFound();
    m_fillRule.searchStarted();
    m_searching = true;
    // Before start(): a search may end within it, with its own news.
    Q_EMIT statusChanged(u"Searching for TVs\u2026"_s);
    if (port.kind == PortText::Kind::Number) {
        startOn(port.number);
        return;
    }
    m_portLookup.start(portText, [this](std::optional<std::uint16_t> found) {
        if (found) {
            startOn(*found);
            return;
        }
        m_searching = false;
        showSearchState();
        Q_EMIT statusChanged({});
        Q_EMIT portUnusable();
    });
    showSearchState();
}

void TvFinder::startOn(quint16 port)
{
    m_search->start(port);
    showSearchState();
}

void TvFinder::onTvFound(const FoundTv &tv)
{
    if (!m_searching || !m_tvs.add(tv))
        return;
    showFound();
    Q_EMIT statusChanged(u"Searching for TVs\u2026 %1 found"_s.arg(foundCount()));
    if (m_fillRule.tvFound(tv) == TvFillRule::Outcome::Fill)
        fill(tv);
}

void TvFinder::onFinished(const QList<FoundTv> &tvs)
{
    if (!m_searching)
        return;
    m_searching = false;
    m_tvs.clear();
    for (const FoundTv &tv : tvs)
        m_tvs.add(tv);
    showFound();
    showSearchState();
    Q_EMIT statusChanged(countText(foundCount()));
    // Several TVs are offered by the note's link and the field's arrow: a
    // list that dropped open by itself would cover the fields below and
    // take the keyboard from wherever the user is.
    if (m_fillRule.finished(m_found) == TvFillRule::Outcome::Fill)
        fill(preferredTv(m_found));
}

void TvFinder::fill(const FoundTv &tv)
{
    m_fields.tvHost->setText(QString::fromStdString(tv.address));
    if (!tv.model.empty())
        m_fields.tvModel->setText(QString::fromStdString(tv.model));
    const QString pcAddress = m_pcAddressRule.afterFill(m_fields.pcAddress->text(), tv);
    if (pcAddress != m_fields.pcAddress->text())
        m_fields.pcAddress->setText(pcAddress);
    m_filled = tv;
    updateNote();
    Q_EMIT filledIn();
}

bool TvFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fields.tvHost
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick))
        m_fillRule.userTouched();
    return QObject::eventFilter(watched, event);
}

void TvFinder::pick(const FoundTv &tv)
{
    m_fillRule.userTouched();
    fill(tv);
}

void TvFinder::showChoice()
{
    if (m_found.isEmpty())
        return;
    m_choiceMenu->clear();
    QAction *current = nullptr;
    for (const FoundTv &tv : m_found) {
        QAction *action = m_choiceMenu->addAction(menuText(foundTvLabel(tv)));
        action->setToolTip(foundTvToolTip(tv));
        // By value: a search that ends meanwhile sorts the list anew.
        connect(action, &QAction::triggered, this, [this, tv] { pick(tv); });
        if (QString::fromStdString(tv.address) == m_fields.tvHost->text())
            current = action;
    }
    m_choiceMenu->setActiveAction(current ? current : m_choiceMenu->actions().front());
    m_fields.tvHost->setFocus(Qt::PopupFocusReason);
    m_choiceMenu->popup(m_fields.tvHost->mapToGlobal(QPoint(0, m_fields.tvHost->height())));
}

void TvFinder::closeChoice()
{
    m_choiceMenu->close();
}

void TvFinder::showSearchState()
{
    const bool searching = isSearching();
    m_button->setSearching(searching);
    m_button->setText(searching ? StopCaption : FindCaption);
    m_button->setAccessibleDescription(
        searching ? u"Searching for TVs; press to stop"_s : u"Search this PC's networks for TVs"_s);
}

qsizetype TvFinder::foundCount() const
{
    return static_cast<qsizetype>(m_tvs.size());
}

void TvFinder::showFound()
{
    const std::vector<FoundTv> &choice = m_tvs.choice();
    m_found = QList<FoundTv>(choice.begin(), choice.end());
    updateChoice();
}

void TvFinder::updateChoice()
{
    m_choiceAction->setVisible(!m_found.isEmpty());
    if (m_found.isEmpty())
        m_choiceMenu->hide();
    updateNote();
}

void TvFinder::updateNote()
{
    // While searching the status strip counts; the choice waits for the end.
    const qsizetype choices = isSearching() && !m_filled ? 0 : m_found.size();
    Q_EMIT noteChanged(foundTvNote(m_filled ? &*m_filled : nullptr, choices));
}
