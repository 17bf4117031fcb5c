/*
 * Copies the parts of a parsed NF-e into the record columns, one group of columns per function:
 * identification, party, totals, instalments, transport and the item's PIS and COFINS. The small
 * functions at the end turn document codes and units into the form the records keep. The writers
 * only assign fields, leaving the storing of the rows to the caller. Two of them share the column
 * ValorFrete, so their order matters.
 */
#include "app/backoffice/sintegra/NFeSintegra.h"

#include <algorithm>
#include <string_view>

#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/RegrasEntradaNFe.h"
#include "app/base/RotinasGerais.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"

void EscreverIdentificacaoNFe(TDataSet& Nota, const nfe::TNFe& NF) {
    Nota.FieldByName("GeraSped").SetAsInteger(1);
    Texto(Nota, "OP4", "55");
    Texto(Nota, "NotaFiscal", std::to_string(NF.Ide.nNF));
    Texto(Nota, "CODPAIS", "1058");
    Texto(Nota, "PAIS", "Brasil");
    Texto(Nota, "Serie", std::to_string(NF.Ide.serie));
    Nota.FieldByName("DataEmissao").SetAsDateTime(NF.Ide.dEmi);
    Nota.FieldByName("DataSaidaEntrada").SetAsDateTime(NF.Ide.dSaiEnt);
    // Only ipVista counts as cash; any other indicator is stored as "A PRAZO", even though
    // EscreverParcelasNFe demands exactly ipPrazo.
    Texto(Nota, "CondicaoPag", IndicadorPagamento(NF) == ipVista ? "A VISTA" : "A PRAZO");
}

void EscreverParteNFe(TDataSet& Nota, const std::string& CNPJCPF, const std::string& IE, const std::string& Nome,
                      const nfe::TenderEmit& Endereco) {
    TextoCabivel(Nota, "Cnpj/Cpf", CNPJCPF);
    TextoCabivel(Nota, "InscEstadual", IE);
    TextoCabivel(Nota, "RazaoSocial", Nome);
    TextoCabivel(Nota, "Endereco", Endereco.xLgr);
    TextoCabivel(Nota, "Num", Endereco.nro);
    // Cleared on purpose of the row's state: a complement left from earlier values must not stay
    // beside the new address.
    Texto(Nota, "Complemento", "");
    TextoCabivel(Nota, "Bairro/Distrito", Endereco.xBairro);
    TextoCabivel(Nota, "Municipio", Endereco.xMun);
    TextoCabivel(Nota, "Uf", Endereco.UF);
    TextoCabivel(Nota, "Fone/Fax", Endereco.fone);
    TextoCabivel(Nota, "Cep", TextoCep(Endereco.CEP));
    // The first two digits of the municipality code are the state's: "3550308" gives "35" for
    // Codest.
    const std::string cidade = TextoCodigo(Endereco.cMun);
    TextoCabivel(Nota, "Codcidade", cidade);
    TextoCabivel(Nota, "Codest", cidade.substr(0, 2));
}

// Gathers the same party data as EscreverParteNFe for the client register, but without the phone.
// Both pass the postal code through TextoCep, so note and client hold it in the same form.
TClienteNFe ClienteDaParte(const std::string& Documento, const std::string& IE, const std::string& Nome,
                           const nfe::TenderEmit& Endereco, const std::string& Espaco) {
    TClienteNFe parte;
    parte.CNPJ = Documento;
    parte.InscEstadual = IE;
    parte.Nome = Nome;
    parte.Endereco = Endereco.xLgr;
    parte.NUM = Endereco.nro;
    parte.Bairro = Endereco.xBairro;
    parte.Cep = TextoCep(Endereco.CEP);
    parte.Cidade = Endereco.xMun;
    parte.Estado = Endereco.UF;
    parte.CodCidade = Endereco.cMun;
    parte.Espaco = Espaco;
    return parte;
}

void EscreverTotaisNFe(TDataSet& Nota, const nfe::TNFe& NF, const TSituacaoUltimoItem& Ultimo, bool Arredondar,
                       bool SemBase) {
    const nfe::TICMSTot& t = NF.Total.ICMSTot;
    // With Arredondar, 10.456 is written as 10.46; otherwise the document's value goes in as it
    // came.
    const auto valor = [&](const char* Coluna, double V) {
        Valor(Nota, Coluna, Arredondar ? ArredondarDecimal(V, 2) : V);
    };
    const struct {
        const char* Coluna;
        double Valor;
    } comuns[] = {
        {"ValorICMSsubstituicao", t.vST},
        {"ValorTotalProdutos", t.vProd},
        {"ValorTotalNOTA", t.vNF},
        {"ValorTotalIPI", t.vIPI},
        {"ValorFrete", t.vFrete},
        {"ValorSeguro", t.vSeg},
        {"VT25", t.vDesc},
        {"VALORPIS", t.vPIS},
        {"VALORCONFINS", t.vCOFINS},
        {"OutrasDespesas", t.vOutro},
    };
    for (const auto& [coluna, v] : comuns) valor(coluna, v);
    // The last item's code decides for the whole note. An empty CSOSN means the ordinary CST case,
    // the only one in which SemBase has an effect.
    if (Ultimo.CSOSN.empty()) {
        valor("BaseCalcICMS", SemBase ? 0 : t.vBC);
        valor("ValorICMS", t.vICMS);
        valor("BaseCalcICMSsubstituicao", t.vBCST);
        TextoCabivel(Nota, "Cod Tribut", Ultimo.CST);
        return;
    }
    // In the CSOSN case the ICMS rate and value are zeroed, and the two base columns are not
    // written, so they keep what the row already had.
    TextoCabivel(Nota, "Cod Tribut", Ultimo.CSOSN);
    Texto(Nota, "ALIQICMS", "0");
    Valor(Nota, "ValorICMS", 0);
    // The column names mislead here: CSOSN receives the credit rate pCredSN and CRT receives
    // IcmsLinhas, while the CSOSN code itself went into "Cod Tribut".
    Texto(Nota, "CSOSN", DecimalParaTextoSistema(Ultimo.pCredSN));
    Texto(Nota, "CRT", DecimalParaTextoSistema(Ultimo.IcmsLinhas));
}

void EscreverParcelasNFe(TDataSet& Nota, const nfe::TNFe& NF) {
    if (IndicadorPagamento(NF) != ipPrazo) return;
    // The record has four sets of instalment columns. Of six instalments the first four are
    // stored; with two, sets 3 and 4 are left untouched.
    for (int k = 0; k < std::min(4, NF.Cobr.Dup.Count()); ++k) {
        const nfe::TDupCollectionItem& dup = NF.Cobr.Dup.Items(k);
        const std::string n = std::to_string(k + 1);
        TextoCabivel(Nota, ("BOLETO" + n).c_str(), dup.nDup);
        Nota.FieldByName("VENC" + n).SetAsDateTime(dup.dVenc);
        Valor(Nota, ("VALOR" + n).c_str(), dup.vDup);
    }
}

// Run it after EscreverTotaisNFe when both are used: each writes ValorFrete, and the withheld
// service value prevails only if it comes last.
void EscreverTransporteNFe(TDataSet& Nota, const nfe::TNFe& NF) {
    const nfe::TTransp& t = NF.Transp;
    TextoCabivel(Nota, "Cnpj/CpfTRANSP", t.Transporta.CNPJCPF);
    TextoCabivel(Nota, "Transportador", t.Transporta.xNome);
    TextoCabivel(Nota, "InscEstTRANSP", t.Transporta.IE);
    TextoCabivel(Nota, "EnderecoTRANSP", t.Transporta.xEnder);
    TextoCabivel(Nota, "MunicipioTRANSP", t.Transporta.xMun);
    TextoCabivel(Nota, "UFtransp", t.Transporta.UF);
    TextoCabivel(Nota, "PlacaVeiculo", t.veicTransp.placa);
    TextoCabivel(Nota, "UFveiculo", t.veicTransp.UF);
    const nfe::TretTransp& r = t.retTransp;
    // The withheld service value stands for the freight only when the NF-e carries a retention.
    if (r.vServ != 0 || r.vBCRet != 0 || r.pICMSRet != 0 || r.vICMSRet != 0 || !r.CFOP.empty() || r.cMunFG != 0)
        Valor(Nota, "ValorFrete", r.vServ);
    // Unlike the freight, these four are written even without a retention, as zeros and an empty
    // CFOP. Numero takes the retention rate and ClasFisc_C the municipality code.
    Valor(Nota, "BICMS", r.vBCRet);
    Valor(Nota, "Numero", r.pICMSRet);
    TextoCabivel(Nota, "CFOP1", r.CFOP);
    Valor(Nota, "ClasFisc_C", r.cMunFG);
    if (t.Vol.Empty()) return;
    // Only the first volume group is kept; with none, the columns below are not touched.
    const nfe::TVolCollectionItem& v = t.Vol.Items(0);
    // Numbers with the decimals their columns show; a count whose digits do not fit is left out, never cut.
    Texto(Nota, "Quantidade", NumeroCabivel(Nota, "Quantidade", static_cast<double>(v.qVol)).value_or(""));
    TextoCabivel(Nota, "Especie", v.esp);
    TextoCabivel(Nota, "Marca", v.marca);
    Texto(Nota, "PesoBruto", NumeroCabivel(Nota, "PesoBruto", v.pesoB).value_or(""));
    Texto(Nota, "PesoLiquido", NumeroCabivel(Nota, "PesoLiquido", v.pesoL).value_or(""));
}

// The Id is "NFe" followed by the 44 digits of the key, so the first three characters are skipped.
// An Id of three characters or fewer gives an empty key.
std::string ChaveNFe(const nfe::TNFe& NF) { return NF.infNFe.ID.size() > 3 ? NF.infNFe.ID.substr(3, 44) : ""; }

// The first payment entry has precedence; the indicator in the identification group serves only
// when the document lists no payments.
TpcnIndicadorPagamento IndicadorPagamento(const nfe::TNFe& NF) {
    return NF.pag.Empty() ? NF.Ide.indPag : NF.pag.Items(0).indPag;
}

std::string CodigoIpi(TpcnCstIpi Cst) {
    // Indexed by the enum's value, so the order must follow TpcnCstIpi and not the codes: position
    // 3 is "99" and position 4 is "01". A value beyond the table gives an empty code.
    constexpr const char* Codigos[] = {"00", "49", "50", "99", "01", "02", "03",
                                       "04", "05", "51", "52", "53", "54", "55"};
    return Cst < std::size(Codigos) ? Codigos[Cst] : "";
}

std::string UnidadeSaida(const std::string& UCom) {
    // Upper case comes first, so "pr" and "Prs" both become "PAR". A unit without a rule is
    // returned in upper case, "un" as "UN".
    const std::string unidade = Maiusculas(UCom);
    if (unidade == "PR" || unidade == "PRS") return "PAR";
    if (unidade == "MT") return "MET";
    return unidade;
}

void CodigoNumerico(TDataSet& D, const char* Coluna, const std::string& Codigo) {
    // An empty code leaves the column as it was. Other text must begin with a number, or std::stod
    // throws; "01" is stored as 1.
    if (!Codigo.empty()) Valor(D, Coluna, std::stod(Codigo));
}

// Codes are written whatever Valores says; when it is false, bases, rates and amounts become 0.
// The note has a single set of these columns, so when several items are written in turn it keeps
// the rates of the last.
void EscreverPisCofins(TDataSet& Linha, TDataSet& Nota, const nfe::TDetCollectionItem& Det, bool Valores) {
    const nfe::TPIS& pis = Det.Imposto.PIS;
    const nfe::TCOFINS& cofins = Det.Imposto.COFINS;
    const std::string codigoPis = CodigoPisCofins(pis.CST);
    const std::string codigoCofins = CodigoPisCofins(cofins.CST);
    CodigoNumerico(Linha, "Codpis", codigoPis);
    CodigoNumerico(Nota, "CODPIS", codigoPis);
    // Kept as text, so the leading zero of a code such as "01" survives here, unlike in the
    // numeric columns.
    if (!codigoCofins.empty()) Texto(Linha, "Cod_cofins", codigoCofins);
    CodigoNumerico(Nota, "CODCONFINS", codigoCofins);
    Valor(Linha, "Vbc_pis", Valores ? pis.vBC : 0);
    TextoCabivel(Linha, "Aliqpis", DecimalParaTextoSistema(Valores ? pis.pPIS : 0));
    Valor(Linha, "VALORPIS", Valores ? pis.vPIS : 0);
    TextoCabivel(Nota, "ALIQPIS", DecimalParaTextoSistema(Valores ? pis.pPIS : 0));
    Valor(Linha, "Vbc_cofins", Valores ? cofins.vBC : 0);
    TextoCabivel(Linha, "Aliqconfins", DecimalParaTextoSistema(Valores ? cofins.pCOFINS : 0));
    Valor(Linha, "VALORCONFINS", Valores ? cofins.vCOFINS : 0);
    TextoCabivel(Nota, "ALIQCONFINS", DecimalParaTextoSistema(Valores ? cofins.pCOFINS : 0));
}
