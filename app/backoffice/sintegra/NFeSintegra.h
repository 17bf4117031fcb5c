#pragma once

#include <string>

#include "fiscal/nfe/pcnNFe.h"

class TDataSet;
struct TClienteNFe;

// The columns of a goods note (notassai) and its lines (itensnota) that the SINTEGRA window's NF-e imports write
// the same way for an NF-e the company issued and one it received.

// The note's identification: GeraSped 1, model 55, number, country, series, dates and payment condition.
void EscreverIdentificacaoNFe(TDataSet& Nota, const nfe::TNFe& NF);
// The party columns of the note (Cnpj/Cpf, InscEstadual, RazaoSocial, address, phone, zip and city codes), from
// the recipient or the issuer; Complemento emptied.
void EscreverParteNFe(TDataSet& Nota, const std::string& CNPJCPF, const std::string& IE, const std::string& Nome,
                      const nfe::TenderEmit& Endereco);
// The party as the clients table receives it, under Documento (DocumentoParteNFe), ESPACO Espaco.
TClienteNFe ClienteDaParte(const std::string& Documento, const std::string& IE, const std::string& Nome,
                           const nfe::TenderEmit& Endereco, const std::string& Espaco);

// The ICMS situation of the last item, which picks the note's totals: CSOSN empty for the normal regime.
struct TSituacaoUltimoItem {
    std::string CST, CSOSN;
    double pCredSN = 0;
    double IcmsLinhas = 0;  // the sum of the lines' stored ICMS
};
// The note's totals. Arredondar passes every value through two decimals; SemBase leaves the ICMS base at 0 (the
// normal regime of an issuer in Simples Nacional).
void EscreverTotaisNFe(TDataSet& Nota, const nfe::TNFe& NF, const TSituacaoUltimoItem& Ultimo, bool Arredondar,
                       bool SemBase);
// The first four instalments, only for a payment on term; further ones are not kept.
void EscreverParcelasNFe(TDataSet& Nota, const nfe::TNFe& NF);
// Carrier, vehicle, withheld transport ICMS and the first volume (the volume columns stay empty without one).
void EscreverTransporteNFe(TDataSet& Nota, const nfe::TNFe& NF);
// The 44 digits of the access key after "NFe"; empty when the document has none.
std::string ChaveNFe(const nfe::TNFe& NF);

// The payment indication: the first payment's (layout 4.00), else the identification's.
TpcnIndicadorPagamento IndicadorPagamento(const nfe::TNFe& NF);
// The line's IPI situation code ("00", "49", "50", "99", "01" to "05", "51" to "55").
std::string CodigoIpi(TpcnCstIpi Cst);
// The unit of an issued NF-e's line: in capitals, "PR" and "PRS" "PAR", "MT" "MET".
std::string UnidadeSaida(const std::string& UCom);
// A code text into a numeric column ("01" stores 1); an empty code leaves the column.
void CodigoNumerico(TDataSet& D, const char* Coluna, const std::string& Codigo);
// The line's PIS and COFINS codes of the item, into the line and the note; with Valores the bases, rates and values
// too, else zeros.
void EscreverPisCofins(TDataSet& Linha, TDataSet& Nota, const nfe::TDetCollectionItem& Det, bool Valores);
