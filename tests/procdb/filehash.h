#pragma once
// A file's content as a hash, to tell that a reader left a file as it was.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <string>

inline QByteArray contentOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
