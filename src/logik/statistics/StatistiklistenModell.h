#pragma once

#include <QAbstractListModel>
#include <optional>

#include "logik/statistics/Statistikliste.h"

// The run list as a list model for the statistics screen's list box: one row per line, made only
// when the view asks for it. A view of up to a million rows must not measure or lay out every
// row: the screen shows it in a table whose rows have one fixed height.
class StatistiklistenModell : public QAbstractListModel {
    Q_OBJECT
public:
    // The store must outlive the model and not change meanwhile.
    StatistiklistenModell(const Ergebnisse& e, QString personenkennung, Anzeigeschalter schalter,
                          QObject* parent = nullptr);

    // A check box was clicked: the list is built anew with the new switches.
    void schalterSetzen(Anzeigeschalter schalter);
    Anzeigeschalter schalter() const { return schalter_; }

    // The number of characters of the longest line, worked out once per list.
    int laengsteZeile() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const Ergebnisse& e_;
    QString kennung_;
    Anzeigeschalter schalter_;
    std::optional<Statistikliste> liste_;
    mutable std::optional<int> laengsteZeile_;
};
