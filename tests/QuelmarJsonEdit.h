#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <functional>

// A JSON document with one value replaced at a dotted path, or taken out for
// an undefined value: the bad files of the tests are made from good ones.
inline QByteArray Changed(const QByteArray &json, const QString &path, const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(json).object();
    const QStringList keys = path.split(u'.');
    const std::function<void(QJsonObject &, qsizetype)> change = [&](QJsonObject &object, qsizetype i) {
        if (i + 1 == keys.size()) {
            if (value.isUndefined())
                object.remove(keys[i]);
            else
                object[keys[i]] = value;
            return;
        }
        QJsonObject inner = object[keys[i]].toObject();
        change(inner, i + 1);
        object[keys[i]] = inner;
    };
    change(root, 0);
    return QJsonDocument(root).toJson();
}
