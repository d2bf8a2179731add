#pragma once
// A time source that tests can set, used wherever the program compares times.

#include <QDateTime>
#include <QElapsedTimer>

class Clock
{
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic counter (GetTickCount-like).
    [[nodiscard]] virtual qint64 tickMs() const = 0;
};

class SystemClock final : public Clock
{
public:
    SystemClock() { m_timer.start(); }
    // The local time, worked out once per millisecond: a site's keys arrive by
    // the dozen in the same millisecond, and each asks the time.
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] qint64 tickMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)))
        : m_now(std::move(start))
    {
    }
    [[nodiscard]] QDateTime now() const override { return m_now; }
    [[nodiscard]] qint64 tickMs() const override { return m_tick; }
    void advance(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_tick += ms;
    }
    void set(const QDateTime &t) { m_now = t; }

private:
    QDateTime m_now;
    qint64 m_tick = 1000000;
};
