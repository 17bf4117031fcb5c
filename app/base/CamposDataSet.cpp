/*
 * Writes values into dataset columns so that they fit, rounding money, cutting text and dropping
 * decimals as needed.
 */
#include "app/base/CamposDataSet.h"

#include "app/base/Arredondamento.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"

void ValorMonetario(TDataSet& D, const char* Coluna, double Valor) {
    D.FieldByName(Coluna).SetAsFloat(ArredondaR2(Valor));
}

void TextoCortado(TDataSet& D, const char* Coluna, const char* Legenda, const std::string& Valor, TCortes* Cortes) {
    const std::string cabivel = Cabivel(D, Coluna, Valor);
    D.FieldByName(Coluna).SetAsString(cabivel);
    // The cut text is already stored here; without Cortes the cut goes unreported.
    if (cabivel == Valor || !Cortes) return;
    Cortes->push_back(std::string(Legenda) + " cortado em " + std::to_string(D.FieldByName(Coluna).Def().Tamanho) +
                      " caracteres: \"" + cabivel + "\" (no documento: \"" + Valor + "\")");
}

void CopiaCabivel(TDataSet& De, const char* CampoDe, TDataSet& Para, const char* CampoPara) {
    // A null skips the text path, so it is passed on as null instead of becoming empty text.
    const QVariant valor = De.FieldByName(CampoDe).Value();
    if (!valor.isNull() && valor.typeId() == QMetaType::QString)
        TextoCabivel(Para, CampoPara, valor.toString().toStdString());
    else
        Para.FieldByName(CampoPara).SetValue(valor);
}

std::optional<std::string> NumeroCabivel(TDataSet& D, const char* Coluna, double Valor) {
    const std::string inteiro = DecimalParaTextoSistema(Valor);
    if (Cabivel(D, Coluna, inteiro) == inteiro) return inteiro;
    // DecimalParaTexto writes up to 15 significant digits: fewer places are tried until the text fits.
    for (int casas = 14; casas >= 0; --casas) {
        // Each try rounds the original Valor, not the previous result, so errors do not pile up:
        // 12.3456 in a five-character column fails at three places (12.346) and fits at two
        // (12.35).
        const std::string texto = DecimalParaTextoSistema(ArredondarDecimal(Valor, casas));
        if (Cabivel(D, Coluna, texto) == texto) return texto;
    }
    return std::nullopt;
}
