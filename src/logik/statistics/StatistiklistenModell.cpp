/*
 * Serves the run list to a list view: each row's text is made by the held Statistikliste only when
 * the view asks for it. Changing the switches rebuilds that list inside a model reset and drops
 * the cached width of the longest line.
 */
#include "logik/statistics/StatistiklistenModell.h"

#include <limits>
#include <utility>

StatistiklistenModell::StatistiklistenModell(const Ergebnisse& e, QString personenkennung,
                                             Anzeigeschalter schalter, QObject* parent)
    : QAbstractListModel(parent), e_(e), kennung_(std::move(personenkennung)), schalter_(schalter) {
    liste_.emplace(e_, kennung_, schalter_);
}

void StatistiklistenModell::schalterSetzen(Anzeigeschalter schalter) {
    // Replacing the list between begin and end of the reset keeps the view from asking for rows of
    // the old list while the new one is built.
    beginResetModel();
    schalter_ = schalter;
    liste_.emplace(e_, kennung_, schalter_);
    // Cleared so that the next laengsteZeile() measures the new list.
    laengsteZeile_.reset();
    endResetModel();
}

int StatistiklistenModell::laengsteZeile() const {
    if (!laengsteZeile_)
        laengsteZeile_ = liste_->laengsteZeile();
    return *laengsteZeile_;
}

int StatistiklistenModell::rowCount(const QModelIndex& parent) const {
    // A list model has no children: only the invisible root has rows.
    if (parent.isValid())
        return 0;
    // At most about 1,013,004 lines (1000 runs of 1000 times, every switch on): far below the
    // limit of a model's rows.
    return static_cast<int>(
        std::min<int64_t>(liste_->anzahlZeilen(), std::numeric_limits<int>::max()));
}

QVariant StatistiklistenModell::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.parent().isValid())
        return {};
    return liste_->zeile(index.row());
}
