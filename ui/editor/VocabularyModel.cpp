#include "VocabularyModel.h"

VocabularyModel::VocabularyModel(QObject* parent) : QAbstractListModel(parent) {}

int VocabularyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.size();
}

QVariant VocabularyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.size())
        return {};
    const QString& word = m_list.at(index.row());
    if (role == Qt::DisplayRole)
        return word;
    // A blank-only entry adds an empty item, which a screen reader would pass over in silence.
    if (role == Qt::AccessibleTextRole)
        return word.isEmpty() ? QStringLiteral("tyhjä sana") : word;
    return {};
}

int VocabularyModel::insertWord(const QString& word)
{
    const int row = m_list.insertPosition(word);
    beginInsertRows(QModelIndex(), row, row);
    m_list.insert(word);
    endInsertRows();
    return row;
}

void VocabularyModel::removeWord(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_list.removeAt(row);
    endRemoveRows();
}

void VocabularyModel::clear()
{
    beginResetModel();
    m_list.clear();
    endResetModel();
}

void VocabularyModel::setWords(const QStringList& words)
{
    beginResetModel();
    m_list.assign(words);
    endResetModel();
}
