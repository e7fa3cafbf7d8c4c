/*
 * Shows a clip in a label by giving the label a QMovie to display. Open checks the file, builds
 * the movie and connects the two signals that count passes; Play sets the limits their handlers
 * read and starts the movie. With no clip open, Play and Stop do nothing.
 */
#include "Platform/Forms/Animation.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Picture.h"

#include <QFileInfo>
#include <QMovie>

namespace Forms {

Animation::Animation(QWidget *parent, const QString &name, int index)
    : QLabel(containerOf(parent))
    , Control(this, name, index)
{
    setAlignment(Qt::AlignCenter);
}

Animation::~Animation() = default;

void Animation::Open(const QString &windowsPath)
{
    // Closing first means a failed Open leaves the box empty instead of showing the old clip.
    Close();
    const QString native = WinPath::toNative(windowsPath);
    if (!QFileInfo(native).isFile())
        Vb::raise(Vb::errFileNotFound, {}, QStringLiteral("Animation.Open"));
    auto movie = std::make_unique<QMovie>(native);
    if (!movie->isValid())
        Vb::raise(errInvalidPicture, QStringLiteral("Invalid picture"), QStringLiteral("Animation.Open"));
    m_movie = std::move(movie);
    connect(m_movie.get(), &QMovie::frameChanged, this, [this](int frame) {
        if (m_end >= 0 && frame >= m_end) {
            ++m_played;
            if (m_repeat >= 0 && m_played >= m_repeat)
                m_movie->setPaused(true);
            else
                m_movie->jumpToFrame(0);
        }
    });
    // With m_repeat 2, the first finish makes m_played 1 and restarts; the second makes it 2 and
    // the clip rests.
    connect(m_movie.get(), &QMovie::finished, this, [this] {
        ++m_played;
        if (m_repeat < 0 || m_played < m_repeat)
            m_movie->start();
    });
    setMovie(m_movie.get());
    if (m_autoPlay)
        Play();
    else
        m_movie->jumpToFrame(0);
}

void Animation::Play(int repeatCount, int start, int end)
{
    if (!m_movie)
        return;
    // Set before start(), since the frameChanged handler reads them as frames arrive.
    m_repeat = repeatCount;
    m_end = end;
    m_played = 0;
    m_movie->start();
    if (start > 0)
        m_movie->jumpToFrame(start);
}

void Animation::Stop()
{
    if (m_movie)
        m_movie->stop();
}

void Animation::Close()
{
    // The label does not own the movie, so it must let go before the movie is deleted.
    setMovie(nullptr);
    m_movie.reset();
    clear();
}

void Animation::setCenter(bool on)
{
    m_center = on;
    setAlignment(on ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

bool Animation::isPlaying() const { return m_movie && m_movie->state() == QMovie::Running; }

} // namespace Forms
