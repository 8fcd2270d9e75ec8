#pragma once

#include <QByteArray>
#include <QtEndian>

// A RIFF WAVE file of one channel at 22,050 Hz: format tag, bits per sample, and as many sample
// bytes (zeros, so silence) as asked; withData false leaves the data chunk out.
inline QByteArray waveBytes(quint16 format, quint16 bits, int dataBytes, bool withData = true)
{
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray fmt =
        le16(format) + le16(1) + le32(22050) + le32(22050 * bits / 8) + le16(bits / 8) + le16(bits);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(16) + fmt;
    if (withData)
        body += "data" + le32(quint32(dataBytes)) + QByteArray(dataBytes, 0);
    return "RIFF" + le32(quint32(body.size())) + body;
}
