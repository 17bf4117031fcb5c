#pragma once

#include <string>
#include <vector>

#include <QDate>
#include <QVariant>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"

class TConexaoBanco;

// Writing the values of an imported XML document into the records.

// A document value rounded to two decimals, as the records keep money.
inline double Arredondado(double Valor) { return ArredondarDecimal(Valor, 2); }
// The day of a moment, as the date columns keep it and as the duplicate searches compare it.
QDate DiaDe(TDateTime Momento);
// A text of the document for the remark columns: "|" becomes "." and accented letters plain ones.
std::string TextoLimpo(const std::string& Texto);

// A row of notassai with the number an import is about to store.
struct TMesmoNumero {
    QVariant Indice;
    std::string NotaFiscal, OP4, Entrada, Saida;
    QDate Emissao;

    // The company's own CT-e, which no import deletes or renames.
    bool CTeProprio() const { return OP4 == "57" && Entrada != "C"; }
    // An NF-e the company issued, as the outgoing import stores it.
    bool NFeSaida() const { return OP4 == "55" && Saida == "X"; }
    // Why the import stops: the row is named and left as it is.
    std::string Conflito() const;
};
std::vector<TMesmoNumero> MesmoNumero(TConexaoBanco& Conexao, const std::string& Numero);
// Whether notassai holds a row of that number, issuer name and day of issue.
bool JaImportado(TConexaoBanco& Conexao, const std::string& Numero, const std::string& Nome, TDateTime Emissao);
// Appends "-SAI" to the row's number and to its lines' NumNota.
void RenomearSaida(TConexaoBanco& Conexao, const TMesmoNumero& Registro);
