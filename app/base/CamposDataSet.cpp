#include "app/base/CamposDataSet.h"

#include "app/base/Arredondamento.h"

void ValorMonetario(TDataSet& D, const char* Coluna, double Valor) {
    D.FieldByName(Coluna).SetAsFloat(ArredondaR2(Valor));
}

void TextoCortado(TDataSet& D, const char* Coluna, const char* Legenda, const std::string& Valor, TCortes* Cortes) {
    const std::string cabivel = Cabivel(D, Coluna, Valor);
    D.FieldByName(Coluna).SetAsString(cabivel);
    if (cabivel == Valor || !Cortes) return;
    Cortes->push_back(std::string(Legenda) + " cortado em " + std::to_string(D.FieldByName(Coluna).Def().Tamanho) +
                      " caracteres: \"" + cabivel + "\" (no documento: \"" + Valor + "\")");
}
