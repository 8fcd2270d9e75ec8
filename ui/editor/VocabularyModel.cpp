/*
 * Presents the sorted word list to Qt's item views without copying it: each read goes straight to
 * the referenced list, so a change must be announced by the matching begin call before it and the
 * end call after it.
 */
#include "VocabularyModel.h"

#include "VocabularyList.h"

VocabularyModel::VocabularyModel(const VocabularyList& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list)
{
}

int VocabularyModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children. Without the zero for a valid parent, each word would seem to
    // hold the whole list again.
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

void VocabularyModel::beginInsert(int row)
{
    beginInsertRows(QModelIndex(), row, row);
}

void VocabularyModel::endInsert()
{
    endInsertRows();
}

void VocabularyModel::beginRemove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
}

void VocabularyModel::endRemove()
{
    endRemoveRows();
}

void VocabularyModel::beginReset()
{
    beginResetModel();
}

void VocabularyModel::endReset()
{
    endResetModel();
}
