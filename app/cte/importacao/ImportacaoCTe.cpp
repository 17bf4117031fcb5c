#include "app/cte/importacao/ImportacaoCTe.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include <QDate>
#include <QString>
#include <QVariant>

#include "app/base/Arredondamento.h"
#include "app/base/CamposDataSet.h"
#include "app/base/RotinasGerais.h"
#include "fiscal/cte/pcteCTe.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;

namespace {

using C = TCarregadorCTe;

constexpr unsigned Bit(C Carregador) { return 1u << static_cast<unsigned>(Carregador); }
constexpr unsigned Lotes = Bit(C::LoteComConsulta) | Bit(C::LoteSemConsulta);
constexpr unsigned Carregadores = Lotes | Bit(C::UmArquivo) | Bit(C::RegistroAtual);
constexpr unsigned MenosUmArquivo = Lotes | Bit(C::RegistroAtual);
constexpr unsigned Completacao = Bit(C::NfsPorCte);

// A value to write, or nothing: the column keeps what it holds.
using TValor = std::optional<QVariant>;

enum class TModo {
    Sempre,
    SeVazia,   // the invoice-line completion writes it only into an empty column
    Telefone,  // only into an empty column: the phone of the client whose CNPJ the value gives
};

struct TColuna {
    const char* Nome;
    unsigned Escritores;
    TModo Modo;
    TValor (*Valor)(const TCTe&, C);
};

QVariant Texto(const std::string& Valor) { return QString::fromStdString(Valor); }
QVariant Numero(int64_t Valor) { return QString::number(Valor); }
QVariant MaiusculasValor(const std::string& Valor) { return QString::fromStdString(Valor).toUpper(); }

QVariant ValorData(TDateTime Valor) {
    if (Valor == DataZero) return {};
    int a, m, d;
    DecodeDate(Valor, a, m, d);
    return QDate(a, m, d);
}

// The model holds a CEP as a number, which drops the leading zeros of codes such as 01310-100.
QVariant Cep(int32_t Valor) {
    return Valor == 0 ? QString() : QString::fromStdString(PadLeft(std::to_string(Valor), 8));
}

std::string QualCTe(const TCTe& CTe) { return "O CT-e " + NumeroCTe(CTe); }

const std::string& ChaveNFe(const TCTe& CTe) {
    const TInfNFeCollection& nfes = CTe.infCTeNorm.infDoc.infNFe;
    if (nfes.Count() == 0) throw EImportacaoCTe(QualCTe(CTe) + " não traz NF-e (infDoc/infNFe).");
    return nfes.Items(0).chave;
}

// The quantity groups in the order the document gives them: in practice the weight first, the volumes second.
double Quantidade(const TCTe& CTe, int Indice) {
    const TInfQCollection& quantidades = CTe.infCTeNorm.infCarga.infQ;
    if (Indice >= quantidades.Count())
        throw EImportacaoCTe(QualCTe(CTe) + " não traz o grupo de quantidade infQ nº " + std::to_string(Indice + 1) +
                             " (traz " + std::to_string(quantidades.Count()) + ").");
    return quantidades.Items(Indice).qCarga;
}

const TValor Vazio = QString();

// The count of volumes: the quantity in units ("03"), which the documents this program writes give second. A weight
// or a volume in m³ is no count of volumes; without units the column is left empty.
TValor Volumes(const TCTe& CTe) {
    const std::optional<double> volumes = VolumesCTe(CTe);
    return volumes ? TValor(*volumes) : Vazio;
}
const TValor Zero = 0.0;
const TValor TextoZero = QString("0");
const TValor TextoUm = QString("1");

// "0" when the sender or the dispatcher pays, "1" when the receiver or the recipient does; another payer leaves
// the column as it was.
TValor FretePorConta(const TCTe& CTe, C) {
    switch (CTe.ide.toma03.Toma) {
        case tmRemetente:
        case tmExpedidor:
            return QString("0");
        case tmRecebedor:
        case tmDestinatario:
            return QString("1");
        default:
            return std::nullopt;
    }
}

// Rows in the order the record is written.
const TColuna ColunasRegistro[] = {
    {"OP4", Carregadores, TModo::Sempre, [](const TCTe&, C) -> TValor { return QString("57"); }},
    {"Saida", Carregadores, TModo::Sempre, [](const TCTe&, C) -> TValor { return QString("X"); }},
    {"Entrada", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Vazio; }},
    {"GeraSped", Carregadores, TModo::Sempre, [](const TCTe&, C) -> TValor { return 1; }},
    {"NotaFiscal", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(NumeroCTe(c)); }},
    {"NaturezaOp", Carregadores, TModo::Sempre,
     [](const TCTe&, C) -> TValor { return QString("SERVICO DE TRANSPORTE"); }},
    {"DataEmissao", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return ValorData(c.ide.dhEmi); }},
    {"Marca", Carregadores, TModo::Sempre, [](const TCTe&, C) -> TValor { return QString("57"); }},
    {"Serie", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Numero(c.ide.serie); }},
    {"DataSaidaEntrada", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return ValorData(c.ide.dhEmi); }},
    {"Cfop", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Numero(c.ide.CFOP); }},
    {"Codest", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Numero(c.ide.cUF); }},
    {"Codcidade", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Numero(c.ide.cMunIni); }},
    {"Cnpj/Cpf", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.rem.CNPJCPF); }},
    {"InscEstadual", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.rem.IE); }},
    {"RazaoSocial", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.rem.xNome); }},
    {"Fantasia", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.rem.xFant); }},
    {"Endereco", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.rem.enderReme.xLgr); }},
    {"Num", Carregadores, TModo::Sempre,
     [](const TCTe& c, C Carregador) -> TValor {
         // The one-file append loader keeps the text; the others drop its leading zeros as a whole number.
         if (Carregador == C::UmArquivo) return Texto(c.rem.enderReme.nro);
         return Numero(TextoParaInteiro(c.rem.enderReme.nro));
     }},
    {"Bairro/Distrito", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return Texto(c.rem.enderReme.xBairro); }},
    {"Municipio", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return MaiusculasValor(c.rem.enderReme.xMun); }},
    {"Uf", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return MaiusculasValor(c.rem.enderReme.UF); }},
    {"Cep", MenosUmArquivo, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Cep(c.rem.enderReme.CEP); }},
    {"Campo3", MenosUmArquivo, TModo::Telefone, [](const TCTe& c, C) -> TValor { return Texto(c.rem.CNPJCPF); }},
    {"FretePorConta", Carregadores, TModo::Sempre, FretePorConta},
    {"Fone/Fax", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.rem.fone); }},
    {"Cnpj/CpfTRANSP", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.emit.CNPJ); }},
    {"Transportador", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.emit.xNome); }},
    {"EnderecoTRANSP", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return Texto(c.emit.enderEmit.xLgr); }},
    {"UFtransp", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.emit.enderEmit.UF); }},
    {"InscEstTRANSP", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Texto(c.emit.IE); }},
    {"Quantidade", MenosUmArquivo, TModo::Sempre, [](const TCTe& c, C) { return Volumes(c); }},
    {"VL_NT", MenosUmArquivo, TModo::Sempre, [](const TCTe& c, C) -> TValor { return c.infCTeNorm.infCarga.vCarga; }},
    {"PesoBruto", MenosUmArquivo, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Quantidade(c, 0); }},
    {"PesoLiquido", MenosUmArquivo, TModo::Sempre, [](const TCTe& c, C) -> TValor { return Quantidade(c, 0); }},
    {"TipoDocFisc", Lotes | Completacao, TModo::Sempre, [](const TCTe&, C) { return TextoUm; }},
    {"mdfeenviado", Lotes | Completacao, TModo::Sempre, [](const TCTe&, C) { return TextoZero; }},
    {"fichavale", Lotes, TModo::Sempre, [](const TCTe&, C) { return TextoUm; }},
    {"planilha", Lotes, TModo::Sempre, [](const TCTe&, C) { return TextoUm; }},
    {"ClasFisc_A", Lotes | Completacao, TModo::Sempre, [](const TCTe&, C) -> TValor { return QVariant(); }},
    {"ValorTotalProdutos", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return c.vPrest.vTPrest; }},
    {"ValorTotalNOTA", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return c.vPrest.vTPrest; }},
    {"ALIQICMS", MenosUmArquivo, TModo::Sempre, [](const TCTe&, C) { return TextoZero; }},
    {"ValorFrete", Carregadores, TModo::Sempre, [](const TCTe& c, C) -> TValor { return c.vPrest.vTPrest; }},
    {"ALIQPIS", Carregadores, TModo::Sempre, [](const TCTe&, C) { return TextoZero; }},
    {"ALIQCONFINS", Carregadores, TModo::Sempre, [](const TCTe&, C) { return TextoZero; }},
    {"VALORPIS", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Zero; }},
    {"VALORCONFINS", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Zero; }},
    {"BaseCalcICMSsubstituicao", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Zero; }},
    {"ValorICMSsubstituicao", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Zero; }},
    {"VT25", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Zero; }},
    {"ValorTotalIPI", Carregadores, TModo::Sempre, [](const TCTe&, C) { return Zero; }},
    {"OPCIONAL", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return UpperCase(c.emit.enderEmit.UF) == "MG" ? std::nullopt : Vazio; }},
};

// The line describes the recipient of the transported invoice and the first NF-e the CT-e carries.
const TColuna ColunasLinha[] = {
    {"XPED", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.CNPJCPF); }},
    {"Descprod", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.xNome); }},
    {"NITEMPED", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.IE); }},
    {"INFO_FCI", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.enderDest.xLgr); }},
    {"INDTOT", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.enderDest.nro); }},
    {"CodBarra", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.enderDest.xBairro); }},
    {"FCI", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.enderDest.xMun); }},
    {"Referencia", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Numero(c.dest.enderDest.cMun); }},
    {"Modbc", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.enderDest.UF); }},
    {"ICMSSN500", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Cep(c.dest.enderDest.CEP); }},
    {"MED", MenosUmArquivo | Completacao, TModo::Telefone,
     [](const TCTe& c, C) -> TValor { return Texto(c.dest.CNPJCPF); }},
    {"Cor", Carregadores | Completacao, TModo::SeVazia, [](const TCTe& c, C) -> TValor { return Texto(ChaveNFe(c)); }},
    // The NF-e number inside its key, leading zeros kept.
    {"LocalEstoque", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(Utf8Trecho(ChaveNFe(c), 26, 9)); }},
    {"ValorTotal", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return c.infCTeNorm.infCarga.vCarga; }},
    {"ValorUnit", Carregadores, TModo::Sempre,
     [](const TCTe& c, C) -> TValor { return Arredonda(-2, c.vPrest.vTPrest); }},
    {"QteComprada", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Quantidade(c, 0); }},
    {"QteVendida", Carregadores | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Quantidade(c, 0); }},
    {"Qte", MenosUmArquivo | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor {
         const std::optional<double> volumes = VolumesCTe(c);
         return volumes ? TValor(*volumes) : TValor(QVariant());
     }},
    {"Unid", MenosUmArquivo | Completacao, TModo::SeVazia,
     [](const TCTe& c, C) -> TValor { return Texto(c.infCTeNorm.infCarga.proPred); }},
    {"incluidomdfe", Lotes | Completacao, TModo::Sempre, [](const TCTe&, C) { return TextoZero; }},
    {"mdfeenviado", Lotes | Completacao, TModo::Sempre, [](const TCTe&, C) { return TextoZero; }},
    {"cteenviado", Lotes | Completacao, TModo::Sempre, [](const TCTe&, C) { return TextoUm; }},
};

// Texts the records keep for reference and no document reads back (the issuer as carrier, the cargo's product): kept
// as their columns hold them. Every other text is what the CT-e writer or the records' keys read back, whole.
constexpr const char* CopiasDeConsulta[] = {"Cnpj/CpfTRANSP", "Transportador", "EnderecoTRANSP",
                                            "UFtransp",       "InscEstTRANSP", "Unid"};

// The boxes and grid columns of the numbers the loaders write into text columns, as the clerk knows them.
constexpr std::pair<const char*, const char*> LegendasNumeros[] = {{"Quantidade", "\"Volumes\""},
                                                                   {"PesoBruto", "\"PesoBruto\""},
                                                                   {"PesoLiquido", "\"PesoLiq\""},
                                                                   {"QteComprada", "a coluna \"Peso B\" da NF-e"},
                                                                   {"QteVendida", "a coluna \"Peso Liq\" da NF-e"}};

bool CopiaDeConsulta(const char* Coluna) {
    return std::any_of(std::begin(CopiasDeConsulta), std::end(CopiasDeConsulta),
                       [&](const char* c) { return SameText(c, Coluna); });
}

std::string LegendaNumero(const char* Coluna) {
    for (const auto& [coluna, legenda] : LegendasNumeros)
        if (SameText(coluna, Coluna)) return legenda;
    return std::string("\"") + Coluna + "\"";
}

// A number goes into a text column in the workstation's number format, as the column's own conversion writes it,
// with as many decimals as the column shows (a weight of four decimals into ten characters); one whose whole part
// does not fit is never cut: the column is left empty and a line of Avisos says so.
void Gravar(TDataSet& D, const char* Coluna, const QVariant& Valor, TAvisosCargaCTe& Avisos) {
    TField campo = D.FieldByName(Coluna);
    const bool texto = campo.Def().Tipo == TTipoCampo::ftString || campo.Def().Tipo == TTipoCampo::ftMemo;
    if (texto && Valor.typeId() == QMetaType::QString && CopiaDeConsulta(Coluna))
        return TextoCabivel(D, Coluna, Valor.toString().toStdString());
    if (!texto || Valor.typeId() != QMetaType::Double) return campo.SetValue(Valor);
    const double numero = Valor.toDouble();
    const std::optional<std::string> cabivel = NumeroCabivel(D, Coluna, numero);
    campo.SetAsString(cabivel.value_or(""));
    if (!cabivel)
        Avisos.push_back(DecimalParaTextoSistema(numero) + " não cabe em " + LegendaNumero(Coluna) + ", que aceita " +
                         std::to_string(campo.Def().Tamanho) + " caracteres: ficou vazio");
}

TAvisosCargaCTe Escrever(TDataSet& D, std::span<const TColuna> Colunas, const TCTe& CTe, C Carregador,
                         const TTelefoneCliente& Telefone) {
    TAvisosCargaCTe avisos;
    for (const TColuna& c : Colunas) {
        if (!(c.Escritores & Bit(Carregador))) continue;
        TField campo = D.FieldByName(c.Nome);
        const bool soVazia = c.Modo == TModo::Telefone || (c.Modo == TModo::SeVazia && Carregador == C::NfsPorCte);
        // Checked before the value is read, so that a filled column never needs what the document lacks.
        if (soVazia && !campo.AsString().empty()) continue;
        const TValor valor = c.Valor(CTe, Carregador);
        if (!valor) continue;
        if (c.Modo != TModo::Telefone) {
            Gravar(D, c.Nome, *valor, avisos);
        } else if (const std::string fone = Telefone(valor->toString().toStdString()); !fone.empty()) {
            TextoCabivel(D, c.Nome, fone);  // the client's phone, for reference
        }
    }
    return avisos;
}

}  // namespace

std::string NumeroCTe(const TCTe& CTe) { return std::to_string(CTe.ide.nCT); }

const std::string& ChaveNFeCTe(const TCTe& CTe) { return ChaveNFe(CTe); }

std::optional<double> VolumesCTe(const TCTe& CTe) {
    for (const auto& q : CTe.infCTeNorm.infCarga.infQ)
        if (q.cUnid == uUNIDADE) return q.qCarga;
    return std::nullopt;
}

TAvisosCargaCTe EscreverRegistroCTe(TDataSet& Nota, const TCTe& CTe, TCarregadorCTe Carregador,
                                    const TTelefoneCliente& Telefone) {
    return Escrever(Nota, ColunasRegistro, CTe, Carregador, Telefone);
}

TAvisosCargaCTe EscreverLinhaCTe(TDataSet& Itens, const TCTe& CTe, TCarregadorCTe Carregador,
                                 const std::string& NotaFiscal, const TTelefoneCliente& Telefone) {
    Itens.FieldByName("NumNota").SetAsString(NotaFiscal);
    return Escrever(Itens, ColunasLinha, CTe, Carregador, Telefone);
}
