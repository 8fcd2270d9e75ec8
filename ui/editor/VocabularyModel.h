#pragma once

#include "VocabularyWatcher.h"

#include <QAbstractListModel>

class VocabularyList;

// lstSanasto's items: a flat model over the editor core's sorted list, which tells it of
// every change so that the view follows.
class VocabularyModel : public QAbstractListModel, public VocabularyWatcher {
    Q_OBJECT
public:
    explicit VocabularyModel(const VocabularyList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // VocabularyWatcher
    void beginInsert(int row) override;
    void endInsert() override;
    void beginRemove(int row) override;
    void endRemove() override;
    void beginReset() override;
    void endReset() override;

private:
    const VocabularyList& m_list;
};
