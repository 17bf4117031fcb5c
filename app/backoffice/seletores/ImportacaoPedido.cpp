/*
 * Copies an order into the CT-e record and its lines. ImportarPedido works out the fiscal codes,
 * fills and posts the record, and then feeds each order item to ImportarItem. The order of the
 * steps carries data: CopiarCliente writes the state that CopiarTaxas reads for the ICMS rate, and
 * the posted record supplies the rate that new lines take.
 */
#include "app/backoffice/seletores/ImportacaoPedido.h"

#include <cmath>

#include "app/backoffice/seletores/AliquotaIcms.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/CamposDataSet.h"
#include "app/base/EstadoEmpresa.h"
#include "app/base/SeletoresCte.h"
#include "app/dados/module.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

// The party columns the record takes from the order under the same name.
constexpr const char* ColunasParte[] = {"Cnpj/Cpf",  "InscEstadual", "Endereco", "Num",      "Bairro/Distrito",
                                        "Municipio", "Uf",           "Cep",      "Fone/Fax", "Recebedor"};

// The carrier columns of the record and the order's column each takes.
constexpr std::pair<const char*, const char*> ColunasTransportador[] = {
    {"Cnpj/CpfTRANSP", "Cnpj/Cpf"},
    {"InscEstTRANSP", "InscEstadual"},
    {"Transportador", "RazaoSocial"},
    {"MunicipioTRANSP", "Municipio"},
    {"UFtransp", "Uf"},
    {"UFveiculo", "Uf"},
};

// The column read as a number and cut toward zero, as text without decimals: 3106.9 gives "3106".
std::string Inteiro(TDataSet& D, const char* Coluna) {
    return std::to_string(static_cast<long long>(std::trunc(D.FieldByName(Coluna).AsFloat())));
}

// An empty rate counts as 0 and is not passed to the parser.
double Numero(const std::string& Texto) { return Texto.empty() ? 0 : TextoParaDecimalSistema(Texto); }

void CopiarCliente(TDataSet& Nota, TDataSet& Pedido) {
    const std::string razao = Campo(Pedido, "RazaoSocial");
    TextoCabivel(Nota, "RazaoSocial", razao);
    TextoCabivel(Nota, "Fantasia", razao);
    for (const char* coluna : ColunasParte) TextoCabivel(Nota, coluna, Campo(Pedido, coluna));
    TextoCabivel(Nota, "Codest", Inteiro(Pedido, "ClasFisc_A"));
    TextoCabivel(Nota, "Codcidade", Inteiro(Pedido, "ClasFisc_B"));
    for (const auto& [coluna, origem] : ColunasTransportador) TextoCabivel(Nota, coluna, Campo(Pedido, origem));
    TextoCabivel(Nota, "EnderecoTRANSP", Campo(Pedido, "Endereco") + " Num: " + Campo(Pedido, "Num"));
    Texto(Nota, "PlacaVeiculo", "0000");
    Valor(Nota, "ClasFisc_C", std::trunc(Pedido.FieldByName("ClasFisc_C").AsFloat()));
}

void CopiarTaxas(Tfrmmodule& M, TDataSet& Nota, const TParametrosPedido& P, bool Presumido) {
    // The configured rate is the starting value; under the presumed regime the rate of the
    // record's state replaces it. Uf is read from Nota, so CopiarCliente must have run.
    std::string icms = P.ICMSREG;
    if (Presumido) icms = DecimalParaTextoSistema(AliquotaIcmsDoEstado(M.DataSet("tblicms"), Campo(Nota, "Uf")));
    // An empty ICMS rate becomes "0", while the PIS and COFINS rates are handed on as read.
    TextoCabivel(Nota, "ALIQICMS", icms.empty() ? "0" : icms);
    TextoCabivel(Nota, "ALIQPIS", P.PISREG);
    TextoCabivel(Nota, "ALIQCONFINS", P.CONFINSREG);
}

// One item of the order into the record's lines, under its key.
void ImportarItem(TDataSet& Linhas, TDataSet& Item, const std::string& Chave, const std::string& AliqIcms,
                  const TParametrosPedido& P, bool Simples) {
    const double qte = Item.FieldByName("Qte").AsFloat();
    // Items that share the key merge into one line: 3 and then 2 pieces give 5. The merged line
    // keeps the description, unit, price and ICMS rate of the item that created it.
    if (Linhas.Locate("CodBarra", {QString::fromStdString(Chave)})) {
        Linhas.Edit();
        Valor(Linhas, "Qte", Linhas.FieldByName("Qte").AsFloat() + qte);
    } else {
        Linhas.Append();
        TextoCabivel(Linhas, "CodBarra", Chave);
        TextoCabivel(Linhas, "Descprod", Campo(Item, "Descprod"));
        Valor(Linhas, "Qte", qte);
        TextoCabivel(Linhas, "Unid", Campo(Item, "Unid"));
        Valor(Linhas, "ValorUnit", Item.FieldByName("ValorUnit").AsFloat());
        TextoCabivel(Linhas, "CLFiscal", Campo(Item, "QteComprada"));
        TextoCabivel(Linhas, "Qtedefault", DecimalParaTextoSistema(qte));
        Texto(Linhas, "Cor", "00");
        TextoCabivel(Linhas, "AliqICMS", AliqIcms);
        Texto(Linhas, "AliqIPI", "0");
    }
    // Written on both paths, so a merged line also gets the current PIS and COFINS rates.
    TextoCabivel(Linhas, "Aliqpis", P.PISREG);
    TextoCabivel(Linhas, "Aliqconfins", P.CONFINSREG);
    // Read back after the quantity was updated, so total and taxes cover the whole line and not
    // just this item: 5 pieces at 10.00 make 50.00, and a rate of 12 gives 6.00.
    const double total = Linhas.FieldByName("Qte").AsFloat() * Linhas.FieldByName("ValorUnit").AsFloat();
    const auto imposto = [&](const char* Aliquota) { return total * Numero(Campo(Linhas, Aliquota)) / 100; };
    Valor(Linhas, "ValorTotal", total);
    // Under "SIMPLES" only the ICMS and IPI values become 0; their rate columns keep their text.
    Valor(Linhas, "Valoricms", Simples ? 0 : imposto("AliqICMS"));
    Valor(Linhas, "ValorIPI", Simples ? 0 : imposto("AliqIPI"));
    Valor(Linhas, "VALORPIS", imposto("Aliqpis"));
    Valor(Linhas, "VALORCONFINS", imposto("Aliqconfins"));
    Linhas.Post();
}

}  // namespace

TParametrosPedido LerParametrosPedido() {
    TParametrosPedido p;
    p.Casas = TIniFile(CaminhoComBarra(PastaDoPrograma()) + "NOTAPAR.ini").ReadInteger("Casas", "Casas", 0);
    const TIniEstacao nota(TArquivoEstacao::Nota);
    p.TipoNota = nota.Ler(chave::TIPONOTA);
    p.ICMSREG = nota.Ler(chave::ICMSREG);
    p.PISREG = nota.Ler(chave::PISREG);
    p.CONFINSREG = nota.Ler(chave::CONFINSREG);
    p.CODIPI = nota.Ler(chave::CODIPI);
    p.codpis = nota.Ler(chave::codpis);
    p.codcofins = nota.Ler(chave::codcofins);
    return p;
}

void ImportarPedido(Tfrmmodule& M, const TParametrosPedido& P, const std::string& Natureza) {
    TDataSet& pedido = M.DataSet("qpedidos");
    TDataSet& nota = M.DataSet("tblnota");
    const bool presumido = P.TipoNota == "PRESUMIDO";
    const TCodigosFiscais codigos =
        CodigosFiscais({P.TipoNota, P.PISREG, P.CONFINSREG, P.CODIPI, P.codpis, P.codcofins});
    nota.Open();
    nota.Edit();
    // Compares the order's state because the record's Uf is not copied yet. The company's own
    // state gives 5101, another one 6101; for other regimes or natures Cfop is not written here.
    if (presumido && Natureza == "Venda") Texto(nota, "Cfop", Campo(pedido, "Uf") == UfDaEmpresa(M) ? "5101" : "6101");
    CopiarCliente(nota, pedido);
    CopiarTaxas(M, nota, P, presumido);
    EscreverCodigosFiscais(nota, codigos);
    TextoCabivel(nota, "NaturezaOp", Natureza);
    nota.Post();
    // Taken from the posted record, so the lines get the rate as stored there, including the "0"
    // put in for an empty one.
    const std::string aliqIcms = Campo(nota, "ALIQICMS");
    TDataSet& linhas = M.DataSet("tblitensnota");
    linhas.Open();
    TDataSet& itens = M.DataSet("tblitensped");
    itens.Open();
    // With Casas at 5, the codes "1234501" and "1234502" both become "12345" and so land on the
    // same line.
    for (itens.First(); !itens.Eof(); itens.Next())
        ImportarItem(linhas, itens, Utf8Prefixo(Campo(itens, "CodBarra"), P.Casas), aliqIcms, P,
                     P.TipoNota == "SIMPLES");
}
