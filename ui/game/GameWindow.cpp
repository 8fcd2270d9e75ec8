/*
 * Shows the hangman game and turns clicks and menu choices into calls on the game logic. The
 * handlers connected in the constructor run inside m_guard; they ask m_core or m_run.game for a
 * result, and the show and describe methods copy it into the controls and their accessible names.
 * The state stays in m_run and m_core, so the display must be refreshed after they change. The
 * window is also the editor's host: it hides while the editor opens and takes over what the editor
 * hands back before it is shown again. Its outer place and size are exchanged in twips.
 */
#include "GameWindow.h"

#include "AboutBox.h"
#include "AppIcon.h"
#include "EditorWindow.h"
#include "FileDialog.h"
#include "GameCore.h"
#include "GameWindowLayout.h"
#include "MessageBoxes.h"
#include "OuterFrame.h"
#include "Paths.h"
#include "ProgramNames.h"
#include "RunData.h"
#include "Screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

GameWindow::GameWindow(RunData& run, const Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_run(run), m_platform(platform),
      m_guard(m_platform.messages, *this, [this] { endBusy(); }), m_cues(ProgramDir())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ProgramTitle);
    setWindowIcon(appIcon());
    // Fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    m_controls = std::make_unique<GameWindowLayout>(*this, Twips(m_platform.screen.logicalDpi()));
    // Fixed size: the client area as laid out and the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Applies the fixed size now instead of at a later event-loop pass, so the window's size can
    // be relied on before it is first shown.
    layout()->activate();
    m_dialog = m_platform.makeFileDialog(this);
    // Dereferences m_dialog, so the dialog has to be made first.
    m_core = std::make_unique<GameCore>(m_run, *m_dialog, m_platform.random, *this);

    const GameWindowLayout& c = *m_controls;
    for (int i = 0; i < GameWindowLayout::LetterCount; ++i)
        connect(c.letters[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { m_guard.run([this, i] { letterClicked(i); }); });
    connect(c.cmdUusiSana, &QPushButton::clicked, this,
            [this] { m_guard.run([this] { newWordFromButton(); }); });
    connect(c.mnuUusiSana, &QAction::triggered, this,
            [this] { m_guard.run([this] { newWordFromMenu(); }); });
    connect(c.mnuLopeta, &QAction::triggered, this, [this] { m_guard.run([this] { quit(); }); });
    connect(c.mnuUusiSanasto, &QAction::triggered, this,
            [this] { m_guard.run([this] { newVocabulary(); }); });
    connect(c.mnuEditori, &QAction::triggered, this,
            [this] { m_guard.run([this] { openEditor(); }); });
    connect(c.mnuTietoja, &QAction::triggered, this,
            [this] { m_guard.run([this] { showAbout(); }); });
    // mnuOletussanasto is checkable: the action reverses its own tick, as the core does.
    connect(c.mnuOletussanasto, &QAction::triggered, this,
            [this] { m_guard.run([this] { toggleDefaultVocabulary(); }); });

    c.cmdUusiSana->setFocus();
    describeFigure();
    describeWord();
    showScore();
    setMessage(QString());
}

GameWindow::~GameWindow()
{
    // A run that ends with the editor open (a termination signal) never closes it, and a
    // window without a parent is nobody else's to delete.
    delete m_editor;
}

void GameWindow::letterClicked(int index)
{
    // The button is disabled in every case, whatever the guess gave.
    struct DisableOnExit {
        // The destructor runs after showGuess and also when an exception leaves the handler, so a
        // guessed letter stays disabled until showWord enables the whole row again.
        QPushButton* button;
        ~DisableOnExit() { button->setEnabled(false); }
    } disable{m_controls->letters[static_cast<std::size_t>(index)]};
    GuessLetter = GameWindowLayout::letterCaption(index).toLower();
    showGuess(m_run.game.EvaluateGuess(GuessLetter, m_run.table, m_run.score));
}

void GameWindow::showGuess(const GuessResult& result)
{
    // An ignored guess leaves word, figure, score and message as they are and plays no cue.
    if (result.Ignored)
        return;
    // The label is set before describeWord, which builds the spoken form from the label's text.
    m_controls->lblSana->setText(result.WordText);
    describeWord();
    if (result.FigurePart) {
        m_controls->part(*result.FigurePart)->show();
        describeFigure();
    }
    // Score and message are refreshed only by a guess that ends the game.
    if (result.Outcome != GameOutcome::Continues) {
        showScore();
        setMessage(result.Message);
    }
    if (result.Cue)
        m_cues.PlayCue(*result.Cue, m_platform.cues);
}

void GameWindow::newWordFromButton()
{
    showNewWord(m_core->newWord(NewWordFrom::Button));
}

void GameWindow::newWordFromMenu()
{
    showNewWord(m_core->newWord(NewWordFrom::Menu));
}

void GameWindow::showNewWord(const NewWordResult& result)
{
    showScore();
    if (result.Cue)
        m_cues.PlayCue(*result.Cue, m_platform.cues);
    showWord();
}

// Undoes what the guesses on the last word left behind: disabled letters, visible figure parts and
// the message. It reads the mask and the miss count from m_run.game, so the new word must be
// chosen before this is called.
void GameWindow::showWord()
{
    for (QPushButton* button : m_controls->letters)
        button->setEnabled(true);
    for (QWidget* part : m_controls->figure)
        part->hide();
    setMessage(QString());
    m_controls->lblSana->setText(m_run.game.Mask);
    describeFigure();
    describeWord();
}

void GameWindow::showNewGame()
{
    showScore();
    showWord();
}

void GameWindow::newVocabulary()
{
    const NewVocabularyResult result = m_core->newVocabulary();
    // Refused returns early, so the game on display goes on untouched. NothingRead keeps the
    // caption and the menu item but, like Loaded, still goes on to show a new game.
    switch (result.Outcome) {
    case NewVocabularyOutcome::Refused:
        m_platform.messages.inform(this, result.Message);
        return;
    case NewVocabularyOutcome::Loaded:
        setWindowTitle(result.Caption);
        showDefaultItem();
        break;
    case NewVocabularyOutcome::NothingRead:
        break;
    }
    showNewGame();
}

void GameWindow::toggleDefaultVocabulary()
{
    m_core->toggleDefaultVocabulary();
    // Writes the core's state over the tick that the action has already reversed, so the two
    // cannot drift apart. setChecked does not emit triggered, so this does not run the command
    // again.
    showDefaultItem();
}

void GameWindow::showDefaultItem()
{
    const DefaultVocabularyItem& item = m_core->defaultItem();
    m_controls->mnuOletussanasto->setEnabled(item.Enabled);
    m_controls->mnuOletussanasto->setChecked(item.Ticked);
}

void GameWindow::openEditor()
{
    // openOver hides this window through hideHost and gives the editor no parent, so the pointer
    // is kept for the destructor.
    m_editor = EditorWindow::openOver(m_run, m_platform, *this);
}

void GameWindow::showAbout()
{
    m_platform.about.showAbout(this, AboutBox::Caller::GameWindow);
}

void GameWindow::quit()
{
    setEnabled(false);
    setHourglass();
    // Leads into closeEvent, which disables the window and asks for the hourglass again; the
    // second request does nothing because m_hourglass is already set.
    close();
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    setEnabled(false);
    setHourglass();
    // The step is empty until setExitStep is called, and calling an empty std::function would
    // throw. The guard's result is not used, so the step's outcome does not stop the close.
    if (m_exitStep)
        m_guard.run(m_exitStep);
    restorePointer();
    // The exit step never refuses a close request.
    event->accept();
}

void GameWindow::setExitStep(std::function<void()> step)
{
    m_exitStep = std::move(step);
}

// The constructor shows the window without starting a game, so this must be called once the
// vocabulary to play with is in place.
void GameWindow::startFirstGame()
{
    m_core->newGame();
    showNewGame();
}

void GameWindow::showScore()
{
    const GameWindowLayout& c = *m_controls;
    const Score& score = m_run.score;
    const QLabel* captions[] = {c.Label1, c.Label3, c.Label4};
    QLabel* values[] = {c.lblSanat, c.lblArvattu, c.lblProsentti};
    const int numbers[] = {score.PlayedCount, score.GuessedCount, score.GuessedPercent};
    // The three arrays run in parallel: the same index picks a caption, its value label and its
    // number. The accessible name joins caption and number, since a screen reader may read the
    // name instead of the text.
    for (int i = 0; i < 3; ++i) {
        values[i]->setText(QString::number(numbers[i]));
        values[i]->setAccessibleName(captions[i]->text() + QLatin1Char(' ') + values[i]->text());
    }
}

void GameWindow::setMessage(const QString& text)
{
    m_controls->lblPelattu->setText(text);
    m_controls->lblPelattu->setAccessibleName(text.isEmpty() ? QStringLiteral("Ei viestiä") : text);
}

void GameWindow::describeFigure()
{
    m_controls->Frame4->setAccessibleName(
        QStringLiteral("Hirsipuu, %1 väärää arvausta 7:stä").arg(m_run.game.MissCount));
}

void GameWindow::describeWord()
{
    // Every position of the display is a character and its blank; "_" is a hidden letter.
    const QString text = m_controls->lblSana->text();
    QStringList spelled;
    // For "_ a _ " the loop reads positions 0, 2 and 4, which gives "Sana: tyhjä, a, tyhjä".
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const QChar c = text.at(i);
        spelled << (c == QLatin1Char('_') ? QStringLiteral("tyhjä") : QString(c));
    }
    m_controls->lblSana->setAccessibleName(
        spelled.isEmpty() ? QStringLiteral("Sana: ei kirjaimia")
                          : QStringLiteral("Sana: ") + spelled.join(QStringLiteral(", ")));
}

QPoint GameWindow::outerTopLeft() const
{
    // Where nothing tells the window's place (Wayland), it stands where it was put.
    if (!m_platform.screen.tellsWindowPositions())
        return m_placedAt;
    if (!isMinimized())
        return frameGeometry().topLeft();
    // While minimised the stored position is the one the window returns to.
    const QMargins frame = frameMargins(*this);
    // normalGeometry leaves the frame out, so its margins are taken off: a stored (108, 131) with
    // margins of 8 left and 31 top gives (100, 100).
    return normalGeometry().topLeft() - QPoint(frame.left(), frame.top());
}

QSizeF GameWindow::outerSizeTwips() const
{
    const Twips twips(m_platform.screen.logicalDpi());
    const QSize size = outerSize(*this, m_assumedFrame);
    return QSizeF(twips.twips(size.width()), twips.twips(size.height()));
}

// Only stores the margins; outerSizeTwips and moveOuterTwips pass them on from their next call, so
// set them before placing the window.
void GameWindow::setAssumedFrame(const QMargins& frame)
{
    m_assumedFrame = frame;
}

void GameWindow::moveOuterTwips(double left, double top)
{
    const Twips twips(m_platform.screen.logicalDpi());
    // Kept in whole pixels for outerTopLeft, so a position may come back rounded: at 96 dpi, 1507
    // twips become 100 pixels, which read back as 1500.
    m_placedAt = QPoint(twips.px(left), twips.px(top));
    moveOuter(*this, m_placedAt, m_assumedFrame);
}

double GameWindow::outerLeftTwips() const
{
    return Twips(m_platform.screen.logicalDpi()).twips(outerTopLeft().x());
}

double GameWindow::outerTopTwips() const
{
    return Twips(m_platform.screen.logicalDpi()).twips(outerTopLeft().y());
}

bool GameWindow::defaultVocabularyTicked() const
{
    return m_core->defaultItem().Ticked;
}

void GameWindow::setDefaultVocabularyTicked(bool ticked)
{
    m_core->setDefaultItemTicked(ticked);
    showDefaultItem();
}

void GameWindow::setStartUpDefaultItem(const QString& vocabularyPath)
{
    m_core->setStartUpDefaultItem(vocabularyPath);
    showDefaultItem();
}

QRect GameWindow::hostFrameGeometry() const
{
    return frameGeometry();
}

QMargins GameWindow::hostFrameMargins() const
{
    return frameMargins(*this);
}

void GameWindow::hideHost()
{
    hide();
}

void GameWindow::setHostCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void GameWindow::setDefaultVocabularyItem(bool enabled, bool clearTick)
{
    m_core->setDefaultItem(enabled, clearTick);
    showDefaultItem();
}

// The editor calls this before showHostWithFocus, so the new game is already on display when the
// window reappears.
void GameWindow::resetScoreAndNewWord()
{
    m_core->newGame();
    showNewGame();
}

void GameWindow::showHostWithFocus()
{
    // hideHost has hidden the window, so it must be shown before it can be raised, activated or
    // given the focus.
    show();
    raise();
    activateWindow();
    m_controls->cmdUusiSana->setFocus();
}

void GameWindow::beginBusy()
{
    setEnabled(false);
    setHourglass();
}

// Ends the busy state however many times beginBusy was called, and does no harm when it was not
// called, which lets m_guard use it as its clean-up step.
void GameWindow::endBusy()
{
    setEnabled(true);
    restorePointer();
}

void GameWindow::setHourglass()
{
    // Override cursors form an application-wide stack. The flag keeps this window to one entry on
    // it, so a single restorePointer removes it and never takes off a cursor set elsewhere.
    if (m_hourglass)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_hourglass = true;
}

void GameWindow::restorePointer()
{
    if (!m_hourglass)
        return;
    QApplication::restoreOverrideCursor();
    m_hourglass = false;
}
