#pragma once

#include "VocabularyList.h"

#include <QAbstractListModel>

// lstSanasto's items: the editor's sorted word list as a flat model for the list view. The
// model owns the list; every change goes through it so the view follows.
class VocabularyModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit VocabularyModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const QString& at(int row) const { return m_list.at(row); }
    QStringList words() const { return m_list.words(); }

    // Adds word at its sorted place; returns its row.
    int insertWord(const QString& word);
    void removeWord(int row);
    void clear();
    // Replaces the whole list (sorted once).
    void setWords(const QStringList& words);

private:
    VocabularyList m_list;
};
