#pragma once
// Animation: plays a clip in a box (Open, Play, Stop, Close, AutoPlay, Center). Clips are the
// animated pictures Qt reads (GIF, MNG); a file that is not one raises 53 or 481 on Open.

#include "Platform/Forms/Control.h"

#include <QLabel>
#include <memory>

class QMovie;

namespace Forms {

class Animation : public QLabel, public Control {
    Q_OBJECT
public:
    explicit Animation(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    ~Animation() override;
    // Windows path of the clip.
    void Open(const QString &windowsPath);
    // Play(repeat count, first frame, last frame); -1 repeats without end.
    void Play(int repeatCount = -1, int start = 0, int end = -1);
    void Stop();
    void Close();
    bool AutoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on) { m_autoPlay = on; }
    bool Center() const { return m_center; }
    void setCenter(bool on);
    bool isPlaying() const;

private:
    std::unique_ptr<QMovie> m_movie;
    int m_repeat = -1;
    int m_end = -1;
    int m_played = 0;
    bool m_autoPlay = false;
    bool m_center = true;
};

} // namespace Forms
