// "Carregar Xmls": one carried NF-e read from its XML file into a new invoice line of the current CT-e record.
// The NF-e's issuer becomes the CT-e's sender and its recipient the line's recipient; both are registered as
// clients. A recipient abroad (no CNPJ nor CPF) is written and registered under its foreign identification, or
// the export placeholder when it has none, and becomes the window's IDestrangeiro. The record and the line are left
// in editing for the editor's save; a load that fails leaves them as they were and registers no one.

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include <QProgressBar>

#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/EstadoEmpresa.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SeletoresCte.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/cte/registro/ModeloCTe.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

using nfe::TNFe;

constexpr const char* ChaveNaoImportada = "A chave nao foi importada";
// As the nature box's list has them.
constexpr const char* NaturezaNaoContribuinteDentro = "5357 Prestação de serviço de transporte a não contribuinte";
constexpr const char* NaturezaNaoContribuinteFora = "6357 Prestação de serviço de transporte a não contribuinte";

// The house number as the records keep it: its digits padded with "0" to five ("S/N" gives "00000").
std::string NumeroEndereco(const std::string& Nro) { return PadLeft(ApenasNumeros(Nro), 5, '0'); }

// The 44-digit access key: the infNFe Id without its "NFe" prefix.
std::string ChaveAcesso(const TNFe& Nota) { return Nota.infNFe.ID.size() > 3 ? Nota.infNFe.ID.substr(3, 44) : ""; }

// Who pays the freight, by the NF-e's freight mode: the payer's name for Campo4 and the code for FretePorConta.
struct TPagadorFrete {
    nfe::TpcnModalidadeFrete Modalidade;
    const char* Tomador;
    const char* FretePorConta;  // null leaves the column
};
constexpr TPagadorFrete PagadoresFrete[] = {
    {nfe::mfContaEmitente, "Remetente", "0"},
    {nfe::mfContaDestinatario, "Destinatario", "1"},
    {nfe::mfSemFrete, "Outros", nullptr},
};

// The CT-e of a person: the current line's recipient with a valid CPF decides the nature of the whole CT-e, by
// whether the recipient is in the company's own state.
void AplicarCfopNaoContribuinte(TDataSet& Nota, TDataSet& Itens, const std::string& UfPropria) {
    if (Itens.IsEmpty() || !ValidaCPF(ApenasNumeros(Itens.FieldByName("XPED").AsString()))) return;
    const bool noEstado = Itens.FieldByName("Modbc").AsString() == UfPropria;
    Texto(Nota, "NaturezaOp", noEstado ? NaturezaNaoContribuinteDentro : NaturezaNaoContribuinteFora);
    Texto(Nota, "Cfop", noEstado ? "5357" : "6357");
}

void EscreverRemetente(TDataSet& Nota, const TNFe& NF, TCortes& Cortes) {
    EscreverEmitenteNoRegistro(Nota, NF, NumeroEndereco(NF.Emit.EnderEmit.nro), &Cortes);
}

TClienteNFe ParteCliente(const std::string& CNPJ, const std::string& IE, const std::string& Nome,
                         const nfe::TenderEmit& Endereco) {
    TClienteNFe c;
    c.CNPJ = CNPJ;
    c.InscEstadual = IE;
    c.Nome = Nome;
    c.Endereco = Endereco.xLgr;
    c.NUM = NumeroEndereco(Endereco.nro);
    c.Bairro = Endereco.xBairro;
    c.Cep = TextoCep(Endereco.CEP);
    c.Telefone = Endereco.fone;
    c.Cidade = Endereco.xMun;
    c.Estado = Endereco.UF;
    c.CodCidade = Endereco.cMun;
    c.Espaco = "SN";
    return c;
}

// The recipient under Documento (DocumentoParteNFe: abroad, its foreign identification).
void EscreverDestinatario(TDataSet& Itens, const TNFe& NF, const std::string& Chave, const std::string& Documento,
                          TCortes& Cortes) {
    const nfe::TenderDest& d = NF.Dest.EnderDest;
    const struct {
        const char* Coluna;
        const char* Legenda;
        std::string Valor;
    } colunas[] = {
        {"Cor", "Chave da NF-e", Chave},
        {"LocalEstoque", "Número da NF-e", std::to_string(NF.Ide.nNF)},
        {"Cod_ipi", "Série da NF-e", std::to_string(NF.Ide.serie)},
        {"IPI", "Emissão da NF-e", NF.Ide.dEmi != 0 ? DataCurtaSistema(NF.Ide.dEmi) : ""},
        {"XPED", "CNPJ/CPF do destinatário", Documento},
        {"Descprod", "Nome do destinatário", NF.Dest.xNome},
        {"NITEMPED", "Inscrição estadual do destinatário", NF.Dest.IE},
        {"INFO_FCI", "Endereço do destinatário", d.xLgr},
        {"INDTOT", "Número do endereço do destinatário", NumeroEndereco(d.nro)},
        {"CodBarra", "Bairro do destinatário", d.xBairro},
        {"FCI", "Cidade do destinatário", d.xMun},
        {"Referencia", "Código do município do destinatário", TextoCodigo(d.cMun)},
        {"Modbc", "UF do destinatário", d.UF},
        {"MED", "Telefone do destinatário", d.fone},
        {"ICMSSN500", "CEP do destinatário", TextoCep(d.CEP)},
        {ColunaCodigoPaisDestinatario, "Código do país do destinatário", TextoCodigo(d.cPais)},
        {ColunaNomePaisDestinatario, "País do destinatário", d.xPais},
    };
    for (const auto& c : colunas) TextoCortado(Itens, c.Coluna, c.Legenda, c.Valor, &Cortes);
}

// The goods: the last product's unit and description, and the quantity of all of them.
void EscreverMercadorias(TDataSet& Itens, const TNFe& NF, TCortes& Cortes) {
    double quantidade = 0;
    if (!NF.Det.Empty()) {
        const nfe::TProd& ultimo = NF.Det.Items(NF.Det.Count() - 1).Prod;
        TextoCortado(Itens, "Unid", "Unidade do produto", UpperCase(ultimo.uCom), &Cortes);
        TextoCortado(Itens, "OP1", "Descrição do produto", ultimo.xProd, &Cortes);
    }
    for (const nfe::TDetCollectionItem& det : NF.Det) quantidade += det.Prod.qCom;
    Texto(Itens, "ICMSSN101", DecimalParaTextoSistema(quantidade));
}

void EscreverPagadorFrete(TDataSet& Nota, const TNFe& NF) {
    for (const TPagadorFrete& p : PagadoresFrete) {
        if (p.Modalidade != NF.Transp.modFrete) continue;
        Texto(Nota, "Campo4", p.Tomador);
        if (p.FretePorConta) Texto(Nota, "FretePorConta", p.FretePorConta);
    }
}

// The volumes are optional in an NF-e: without them the line keeps its volume and weight columns as they were.
void EscreverVolume(TDataSet& Itens, const TNFe& NF) {
    if (NF.Transp.Vol.Empty()) return;
    const nfe::TVolCollectionItem& vol = NF.Transp.Vol.Items(0);
    Itens.FieldByName("Qte").SetAsInteger(vol.qVol);
    Texto(Itens, "QteComprada", DecimalParaTextoSistema(vol.pesoB));
    Texto(Itens, "QteVendida", DecimalParaTextoSistema(vol.pesoL));
}

void EscreverValores(TDataSet& Nota, TDataSet& Itens, const TNFe& NF) {
    const nfe::TretTransp& ret = NF.Transp.retTransp;
    Itens.FieldByName("ValorUnit").SetAsFloat(ret.vServ);
    Itens.FieldByName("Basecalc").SetAsFloat(ret.vBCRet);
    Itens.FieldByName("Valoricms").SetAsFloat(ret.pICMSRet);
    EscreverVolume(Itens, NF);
    Itens.FieldByName("ValorTotal").SetAsFloat(NF.Total.ICMSTot.vNF);
    Nota.FieldByName("VL_NT").SetAsFloat(NF.Total.ICMSTot.vNF);
    Texto(Nota, "ALIQICMS", "0");
}

// The CT-e that already carries the key: any line of any CT-e in the table (a cancelled one too), or the line
// of this CT-e not saved yet. Empty when none.
std::string CteComChave(TConexaoBanco& Conexao, TDataSet& Itens, const std::string& Chave) {
    const auto linhas = Conexao.Consultar("SELECT `NumNota` FROM `itensnota` WHERE `Cor` = ? LIMIT 1", {Q(Chave)});
    if (!linhas.empty()) return linhas[0][0].toString().toStdString();
    const bool pendente = Itens.Editando();
    if (pendente && Itens.FieldByName("Cor").AsString() == Chave) return Itens.FieldByName("NumNota").AsString();
    return "";
}

// Raises Falha again after Contexto, as a failure of the same kind, the server's own text kept for the log.
[[noreturn]] void RelancarComContexto(const std::exception& Falha, const std::string& Contexto) {
    if (const auto* banco = dynamic_cast<const EBancoDados*>(&Falha))
        throw EBancoDados(Contexto + banco->what(), banco->TextoServidor());
    throw EROZuException(Contexto + Falha.what());
}

// The load writes the clients and the record's new line in one transaction. A failure rolls the clients back and
// puts the datasets back as they were before the load, what the clerk had typed included (they are read again,
// keeping it, before their next write): nothing half made is left. The failure is raised after Contexto.
void TudoOuNada(TConexaoBanco& Conexao, const std::vector<TDataSet*>& DataSets, const std::string& Contexto,
                const std::function<void()>& Carga) {
    std::vector<TDataSet::TMemoria> antes;
    for (TDataSet* d : DataSets) antes.push_back(d->GuardarMemoria());
    try {
        EmTransacao(Conexao, Carga);
    } catch (const std::exception& Falha) {
        for (size_t i = 0; i < DataSets.size(); ++i) Tentar([&] { DataSets[i]->VoltarSemReler(std::move(antes[i])); });
        RelancarComContexto(Falha, Contexto);
    }
}

void CriarPasta(const std::string& Pasta) {
    const std::filesystem::path p(Pasta);
    if (!std::filesystem::is_directory(p)) std::filesystem::create_directories(p);
}

// The read file goes to the folder of read NF-e under its own name, unless a file of that name is there; a move
// that fails leaves it where it was.
void GuardarArquivoLido(const std::string& Arquivo, const std::string& Pasta) {
    const std::filesystem::path origem(Arquivo);
    const std::filesystem::path destino = std::filesystem::path(Pasta) / origem.filename();
    std::error_code erro;
    if (std::filesystem::exists(destino, erro) || erro) return;
    std::filesystem::rename(origem, destino, erro);
    if (!erro) return;
    // Another file system: copy, then remove the original only once the copy is whole.
    if (std::filesystem::copy_file(origem, destino, erro) && !erro) std::filesystem::remove(origem, erro);
}

}  // namespace

nfe::TNotasFiscais& Tfrmnota::NotasFiscais() const { return ROZuNFe1().NotasFiscais(); }

void Tfrmnota::BitBtn7Click() {
    LerEmpresaConectada(modulo_);
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    nota.Open();
    itens.Open();
    if (nota.IsEmpty()) throw EROZuException("Nenhum CTE aberto para receber a NFE.");
    ConferirMudanca(MudancaNotasFiscais);
    RegistrarAcao("Editando CTE ", nota.FieldByName("NotaFiscal").AsString());
    Gauge1->setValue(1);

    const TPastasEmpresa pastas = PastasEmpresa(BancoEmpresa());
    for (const std::string& pasta : {pastas.Empresa, pastas.CTe, pastas.XmlNFe}) CriarPasta(pasta);

    const auto arquivo = Prompter().AbrirArquivo(
        "Selecione a NFE", "", "Arquivos NFE Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*", "");
    if (!arquivo) return;
    nfe::TNotasFiscais& notas = NotasFiscais();
    notas.Clear();
    // The import takes the file's first NF-e: the others are not read.
    if (!notas.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhuma NFE encontrada no arquivo " + *arquivo);
    ConferirAssinaturasCarregadas(notas);
    const TNFe& nf = notas.Items(0).NFe;
    Gauge1->setValue(4);

    const std::string chave = ChaveAcesso(nf);
    if (chave.empty()) Prompter().Mensagem(ChaveNaoImportada);
    if (!chave.empty()) {
        const std::string cte = CteComChave(modulo_.zconection_talvi, itens, chave);
        if (!cte.empty()) {
            Prompter().Mensagem("CHAVE DE ACESSO JA CADASTRADA NO CTE  " + cte + " não pode ser incluida novamente");
            return;
        }
    }

    if (chave.empty()) Prompter().Mensagem(ChaveNaoImportada);
    Gauge1->setValue(5);
    TCortes cortes;
    const std::string destinatario = DocumentoParteNFe(nf.Dest.CNPJCPF, nf.Dest.idEstrangeiro);
    TDataSet& clientes = modulo_.DataSet("tblclientes");
    const std::string falha = "A NF-e " + std::to_string(nf.Ide.nNF) + " não foi carregada, e o CT-e " +
                              nota.FieldByName("NotaFiscal").AsString() + " ficou como estava antes: ";
    TudoOuNada(modulo_.zconection_talvi, {&itens, &nota, &clientes}, falha, [&] {
        ConferirMudanca(MudancaNotasFiscais, true);  // again, after the file chosen and the messages read
        nota.Edit();
        AplicarCfopNaoContribuinte(nota, itens, UfPropria(CampoEmpresa("Estado")));
        EscreverRemetente(nota, nf, cortes);
        Gauge1->setValue(10);
        RegistrarClienteNFe(
            clientes, ParteCliente(DocumentoParteNFe(nf.Emit.CNPJCPF), nf.Emit.IE, nf.Emit.xNome, nf.Emit.EnderEmit),
            &cortes);
        Gauge1->setValue(11);
        itens.Append();
        EscreverDestinatario(itens, nf, chave, destinatario, cortes);
        RegistrarClienteNFe(clientes, ParteCliente(destinatario, nf.Dest.IE, nf.Dest.xNome, nf.Dest.EnderDest),
                            &cortes);
        const std::optional<std::string> telefone = TelefoneCliente(clientes, destinatario);
        if (telefone && !telefone->empty()) Texto(itens, "MED", *telefone);
        Gauge1->setValue(13);
        EscreverMercadorias(itens, nf, cortes);
        EscreverPagadorFrete(nota, nf);
        Gauge1->setValue(30);
        EscreverValores(nota, itens, nf);
        Gauge1->setValue(45);
    });
    // The export's "ok" takes the recipient abroad as the CT-e's foreign identification.
    if (DestinatarioNoExterior(nf)) IDestrangeiro = destinatario;

    notas.Clear();
    GuardarArquivoLido(*arquivo, pastas.XmlNFe);
    Gauge1->setValue(100);
    if (cortes.empty()) return;
    std::string aviso = "NF-e carregada; textos cortados para caber no registro:";
    for (const std::string& linha : cortes) aviso += "\n" + linha;
    Prompter().Mensagem(aviso);
}
