#include "options_dialog.h"

#include "port_lookup.h"
#include "port_text.h"
#include "search_button.h"
#include "tv_finder.h"
#include "tv_search.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// "Find TV" stands in a column of its own right of the fields, which makes
// the dialog that much wider.
constexpr int FindTvColumn = 64;
constexpr int Width = 277 + FindTvColumn;
constexpr QSize ClientSize(Width, 331);
constexpr QRect PanelRect(0, 0, Width, 312);
constexpr int StatusStripHeight = 19;
constexpr int GroupWidth = 257 + FindTvColumn;
constexpr QRect TvGroupRect(8, 16, GroupWidth, 129);
constexpr QRect PcGroupRect(8, 152, GroupWidth, 113);
constexpr int ButtonTop = 272;
// The note under "TV Model :", in the room the group has left there; a
// longer one makes the group taller and moves what is below it down.
constexpr QRect NoteRect(16, 111, GroupWidth - 24, 15);
constexpr int FieldLeft = 112;
constexpr QSize FieldSize(121, 21);
constexpr QRect FindTvPlace(FieldLeft + FieldSize.width() + 8, 23, 64, 23);
// "Cancel" and "Ok" stay centred below the groups.
constexpr int ButtonShift = FindTvColumn / 2;

template <class Button = QPushButton>
Button *dialogButton(const QString &caption, QRect place, QWidget *parent)
{
    auto *button = new Button(caption, parent);
    button->setGeometry(place);
    // Neither button answers Enter: only a press of the button itself counts.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

OptionsDialog::OptionsDialog(QWidget *parent, std::unique_ptr<TvSearch> tvSearch)
    : QDialog(parent,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"optionsDialog"_s);
    setWindowTitle(u"Samsung Tv Options"_s);
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    setFont(font);
    resize(ClientSize); // then fitToContents() keeps it fitted

    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(PanelRect);
    m_panel = panel;
    m_tvGroup = createTvGroup(panel);
    m_pcGroup = createPcGroup(panel);
    createButtons(panel);
    createStatusStrip();
    createTvFinder(std::move(tvSearch));
    m_portLookup = new PortLookup(this);
    setValues(OptionsValues::presets());
    fitToContents();
}

OptionsDialog::~OptionsDialog() = default;

QWidget *OptionsDialog::createTvGroup(QWidget *panel)
{
    auto *group = new QGroupBox(u"Samsung TV"_s, panel);
    group->setGeometry(TvGroupRect);
    m_tvHostField = addField(group, u"tvHostField"_s, u"TV RemoteHost :"_s, {16, 32}, 24);
    m_tvPortField = addField(group, u"tvPortField"_s, u"TV RemotePort :"_s, {16, 64}, 56);
    m_tvModelField = addField(group, u"tvModelField"_s, u"TV Model :"_s, {16, 96}, 88);
    m_findTvButton = dialogButton<SearchButton>(u"Find TV"_s, FindTvPlace, group);
    m_findTvButton->setObjectName(u"findTvButton"_s);
    m_noteLabel = new QLabel(group);
    m_noteLabel->setObjectName(u"foundTvNote"_s);
    m_noteLabel->setGeometry(NoteRect);
    m_noteLabel->setTextFormat(Qt::RichText); // the names in it are escaped
    m_noteLabel->setWordWrap(true);
    // By mouse only: a link taking the focus would put a stop into the
    // fields' tab order. From the keyboard the host field opens the list.
    m_noteLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_noteLabel->setToolTip(tr("The list of TVs found also opens with Alt+Down or F4 in the "
                               "TV RemoteHost field"));
    return group;
}

QWidget *OptionsDialog::createPcGroup(QWidget *panel)
{
    auto *group = new QGroupBox(u"Remote PC"_s, panel);
    group->setGeometry(PcGroupRect);
    m_pcNameField = addField(group, u"pcNameField"_s, u"PC Name :"_s, {24, 24}, 16);
    m_pcAddressField = addField(group, u"pcAddressField"_s, u"PC RemoteHost :"_s, {16, 48}, 48);
    m_pcMacField = addField(group, u"pcMacField"_s, u"PC MacAdress :"_s, {16, 80}, 80);
    return group;
}

void OptionsDialog::createButtons(QWidget *panel)
{
    auto *cancel = dialogButton(u"Cancel"_s, {24 + ButtonShift, ButtonTop, 97, 25}, panel);
    auto *ok = dialogButton(u"Ok"_s, {144 + ButtonShift, ButtonTop, 89, 25}, panel);
    m_cancelButton = cancel;
    m_okButton = ok;
    connect(cancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::acceptIfUsable);

    // "PC Name :" stands first in its group but comes last in the tab order;
    // "Find TV" comes after "Ok", so that Tab walks the fields as before.
    QWidget *const order[] = {m_tvHostField, m_tvPortField, m_tvModelField, m_pcAddressField,
        m_pcMacField, m_pcNameField, cancel, ok, m_findTvButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void OptionsDialog::createTvFinder(std::unique_ptr<TvSearch> tvSearch)
{
    m_tvFinder = new TvFinder(std::move(tvSearch), m_findTvButton,
        {m_tvHostField, m_tvPortField, m_tvModelField, m_pcAddressField}, this);
    m_tvFinder->setObjectName(u"tvFinder"_s);
    connect(m_tvFinder, &TvFinder::statusChanged, this, &OptionsDialog::showSearchStatus);
    // A TV filled in mends an empty host, not a port.
    connect(m_tvFinder, &TvFinder::filledIn, this, [this] {
        if (m_markedField == OptionsProblem::Field::TvHost)
            clearProblem();
    });
    connect(m_tvFinder, &TvFinder::noteChanged, this, &OptionsDialog::showNote);
    connect(m_noteLabel, &QLabel::linkActivated, m_tvFinder, &TvFinder::showChoice);
    connect(m_tvFinder, &TvFinder::portUnusable, this, [this] {
        showProblem({OptionsProblem::Field::TvPort,
            u"Find TV needs a port: a number 1 to 65535 or a service name."_s});
    });
}

void OptionsDialog::createStatusStrip()
{
    auto *statusStrip = new QFrame(this);
    statusStrip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusStrip->setGeometry(0, PanelRect.bottom() + 1, Width, StatusStripHeight);
    m_statusStrip = statusStrip;
    m_problemLabel = new QLabel(statusStrip);
    m_problemLabel->setObjectName(u"problemLabel"_s);
    m_problemLabel->setTextFormat(Qt::PlainText); // a port's or host's text as typed
    // Whole, over as many lines as it takes: the strip grows with it.
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setGeometry(statusStrip->contentsRect().adjusted(2, 0, -2, 0));
    m_fieldPalette = m_tvHostField->palette();
    for (QLineEdit *field : {m_tvHostField, m_tvPortField})
        connect(field, &QLineEdit::textEdited, this, &OptionsDialog::clearProblem);
}

OptionsValues OptionsDialog::values() const
{
    return {m_tvHostField->text(), m_tvPortField->text(), m_tvModelField->text(),
        m_pcAddressField->text(), m_pcMacField->text(), m_pcNameField->text()};
}

void OptionsDialog::setValues(const OptionsValues &values, TvFillRule::Mode finding)
{
    clearProblem();
    m_tvHostField->setText(values.tvHost);
    m_tvPortField->setText(values.tvPort);
    m_tvModelField->setText(values.tvModel);
    m_pcAddressField->setText(values.pcAddress);
    m_pcMacField->setText(values.pcMac);
    m_pcNameField->setText(values.pcName);
    m_tvFinder->reset(finding);
    m_shownValues = values;
}

// A first run must not store a port the sender would refuse at every click.
// A service name is looked up first, off the GUI thread; "Ok" takes effect
// when it is known, for the values it was pressed on.
void OptionsDialog::acceptIfUsable()
{
    clearProblem();
    const OptionsValues pressedOn = values();
    const QString port = pressedOn.tvPort.trimmed();
    if (readPortText(port.toStdString()).kind != PortText::Kind::ServiceName
        || pressedOn.tvHost.trimmed().isEmpty()) {
        acceptChecked(pressedOn, std::nullopt);
        return;
    }
    m_portLookup->start(port, [this, pressedOn](std::optional<std::uint16_t> found) {
        // Edited meanwhile: the user presses "Ok" again for the new values.
        if (values() == pressedOn)
            acceptChecked(pressedOn, found);
    });
}

void OptionsDialog::acceptChecked(
    const OptionsValues &checked, std::optional<std::uint16_t> servicePort)
{
    const auto problem
        = checkOptions(checked, [servicePort](std::string_view) { return servicePort; });
    if (problem)
        showProblem(*problem);
    else
        accept();
}

void OptionsDialog::showProblem(const OptionsProblem &problem)
{
    QLineEdit *field
        = problem.field == OptionsProblem::Field::TvHost ? m_tvHostField : m_tvPortField;
    QPalette marked = m_fieldPalette;
    marked.setColor(QPalette::Base, QColor(255, 214, 214));
    field->setPalette(marked);
    // Before the focus moves there: a screen reader says it with the field.
    field->setAccessibleDescription(problem.message);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    m_problemLabel->setText(problem.message);
    m_markedField = problem.field;
    fitToContents();
}

void OptionsDialog::clearProblem()
{
    for (QLineEdit *field : {m_tvHostField, m_tvPortField}) {
        field->setPalette(m_fieldPalette);
        field->setAccessibleDescription({});
    }
    m_problemLabel->setText(m_searchStatus);
    m_markedField.reset();
    fitToContents();
}

// A problem keeps the strip until it is mended; the search's news waits.
void OptionsDialog::showSearchStatus(const QString &text)
{
    m_searchStatus = text;
    if (!m_markedField) {
        m_problemLabel->setText(text);
        fitToContents();
    }
}

void OptionsDialog::showNote(const QString &richText)
{
    if (m_noteLabel->text() == richText)
        return;
    m_noteLabel->setText(richText);
    m_noteLabel->setVisible(!richText.isEmpty());
    fitToContents();
}

// The dialog sizes itself to its contents: the designed layout, made
// taller where a note or a message needs more lines than its room has.
void OptionsDialog::fitToContents()
{
    const int noteHeight
        = m_noteLabel->text().isEmpty() ? 0 : m_noteLabel->heightForWidth(NoteRect.width());
    const int extra = std::max(0, noteHeight - NoteRect.height());
    m_noteLabel->resize(NoteRect.width(), std::max(NoteRect.height(), noteHeight));
    m_tvGroup->resize(TvGroupRect.width(), TvGroupRect.height() + extra);
    m_pcGroup->move(PcGroupRect.topLeft() + QPoint(0, extra));
    for (QWidget *button : {m_cancelButton, m_okButton})
        button->move(button->x(), ButtonTop + extra);
    m_panel->resize(PanelRect.width(), PanelRect.height() + extra);

    const int textWidth = Width - 2 * m_statusStrip->frameWidth() - 4;
    const int messageHeight = m_problemLabel->text().isEmpty()
        ? 0
        : m_problemLabel->heightForWidth(textWidth) + 2 * m_statusStrip->frameWidth();
    const int stripHeight = std::max(StatusStripHeight, messageHeight);
    const QSize fitted(Width, m_panel->height() + stripHeight);
    if (fitted == m_fittedSize)
        return placeStatusStrip();
    const bool wasFitted = size() == m_fittedSize;
    m_fittedSize = fitted;
    setMinimumSize(fitted);
    resize(wasFitted ? fitted : size().expandedTo(fitted));
    placeStatusStrip();
}

// Along the bottom edge, however the dialog is sized.
void OptionsDialog::placeStatusStrip()
{
    if (!m_statusStrip)
        return; // resized while being made
    const int top = m_panel->height();
    m_statusStrip->setGeometry(0, top, width(), std::max(StatusStripHeight, height() - top));
    m_problemLabel->setGeometry(m_statusStrip->contentsRect().adjusted(2, 0, -2, 0));
}

QLineEdit *OptionsDialog::addField(
    QWidget *group, const QString &name, const QString &label, QPoint labelAt, int fieldTop)
{
    auto *caption = new QLabel(label, group);
    caption->move(labelAt);
    caption->adjustSize();
    auto *field = new QLineEdit(group);
    field->setObjectName(name);
    field->setGeometry(QRect({FieldLeft, fieldTop}, FieldSize));
    caption->setBuddy(field);
    return field;
}

void OptionsDialog::done(int result)
{
    // Nothing of the search, nor of a port's lookup, runs on after the
    // dialog; nor does the list, which would take the next click anywhere.
    m_tvFinder->closeChoice();
    m_tvFinder->stop();
    m_portLookup->abandon();
    QDialog::done(result);
}

void OptionsDialog::reject()
{
    // The close box ends the dialog like "Cancel".
    done(ResultCancel);
}

void OptionsDialog::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape does not end the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OptionsDialog::hideEvent(QHideEvent *event)
{
    m_tvFinder->closeChoice(); // however it is hidden
    QDialog::hideEvent(event);
}

void OptionsDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeStatusStrip();
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_tvHostField->setFocus(Qt::OtherFocusReason);
    m_tvFinder->dialogShown();
}
