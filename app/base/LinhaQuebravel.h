#pragma once

#include <vector>

#include <QLayout>

// A row of controls that wraps onto further rows when the width is short, each control at its preferred size,
// left to right in order. A window whose button row holds more than a small screen's width stays within it.
class TLinhaQuebravel : public QLayout {
public:
    explicit TLinhaQuebravel(QWidget* Pai = nullptr);
    ~TLinhaQuebravel() override;

    // Puts the control at Posicao (at the end when out of range); the layout's widget becomes its parent.
    void insertWidget(int Posicao, QWidget* Controle);

    void addItem(QLayoutItem* Item) override;
    int count() const override;
    QLayoutItem* itemAt(int Indice) const override;
    QLayoutItem* takeAt(int Indice) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Largura) const override;
    void setGeometry(const QRect& Area) override;

private:
    // Places the items in Area (or only measures, when Aplicar is false); returns the height used.
    int Dispor(const QRect& Area, bool Aplicar) const;

    std::vector<QLayoutItem*> itens_;  // owned
};
