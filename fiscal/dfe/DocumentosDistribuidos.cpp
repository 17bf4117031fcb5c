/*
 * Turns a distribution reply into named files. LerEGuardar parses the reply and hands each docZip
 * in turn to Guardar, which drops kinds the stack does not file, gets a name from NomeDoArquivo
 * and a folder from Pasta, and writes through the component. The struct's predicate, event schema
 * and suffixes are the only things that differ between stacks, and the methods leave them
 * unchanged. The free functions at the end classify and print a reply that has already been read.
 */
#include "fiscal/dfe/DocumentosDistribuidos.h"

#include <algorithm>
#include <cctype>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t DigitosChave = 44;
constexpr size_t DigitosIdEvento = 52;  // event code 6, key 44, sequence 2
constexpr const char* PrefixoIdEvento = "ID";

// The lambda takes unsigned char because std::isdigit is undefined for negative values, which a
// plain char above 127 can give.
bool DigitosDoTamanho(const std::string& Texto, size_t Tamanho) {
    return Texto.size() == Tamanho &&
           std::all_of(Texto.begin(), Texto.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// A null SufixoResumo makes summaries an unknown kind here, which also keeps NomeDoArquivo from
// appending a null suffix to a string.
bool TDocumentosDistribuidos::EhDoDocumento(TSchemaDFe Schema) const {
    return EhDocumento(Schema) || (SufixoResumo && Schema == schresNFe);
}

bool TDocumentosDistribuidos::EhDoEvento(TSchemaDFe Schema) const {
    return Schema == SchemaEvento || (SufixoResumoEvento && Schema == schresEvento);
}

std::string TDocumentosDistribuidos::NomeDoArquivo(const TdocZipCollectionItem& Item) const {
    if (EhDoDocumento(Item.schema)) {
        // Past the test above, a schema that EhDocumento refuses can only be the summary, so
        // SufixoResumo is not null here.
        const char* sufixo = EhDocumento(Item.schema) ? SufixoDocumento : SufixoResumo;
        return DigitosDoTamanho(Item.resDFe.chDFe, DigitosChave) ? Item.resDFe.chDFe + sufixo : "";
    }
    if (!EhDoEvento(Item.schema)) return "";
    if (Item.schema == schresEvento) {
        const TresEvento& r = Item.resEvento;
        // Sequence 3 becomes "03" and 12 stays "12". A sequence of 100 adds a third digit, so with
        // a six-digit code and a 44-digit key the total is 53 and the length test below refuses
        // the name.
        const std::string sequencia =
            r.nSeqEvento < 10 ? "0" + std::to_string(r.nSeqEvento) : std::to_string(r.nSeqEvento);
        const std::string digitos = TpEventoToStr(r.tpEvento) + r.chDFe + sequencia;
        return DigitosDoTamanho(digitos, DigitosIdEvento) ? digitos + SufixoResumoEvento : "";
    }
    const std::string& id = Item.procEvento.Id;
    // An Id without the prefix leaves digitos empty, which fails the length test and so gives no
    // name.
    const std::string digitos = StartsStr(PrefixoIdEvento, id) ? id.substr(2) : "";
    return DigitosDoTamanho(digitos, DigitosIdEvento) ? digitos + SufixoEvento : "";
}

std::string TDocumentosDistribuidos::Pasta(TArquivosConf& Arquivos, const TdocZipCollectionItem& Item,
                                           bool PorEmissao) const {
    TDateTime data = 0;  // today
    // The first date that is not zero wins, in the order emission, summary event, processed event.
    // When all three are zero, data stays 0 and the folder is today's, as without PorEmissao.
    if (PorEmissao)
        for (TDateTime d : {Item.resDFe.dhEmi, Item.resEvento.dhEvento, Item.procEvento.dhEvento})
            if (data == 0) data = d;
    if (EhDoDocumento(Item.schema))
        return Arquivos.GetPathDownload(Item.resDFe.xNome, Item.resDFe.CNPJCPF, Item.resDFe.IE, data);
    if (Item.schema == schresEvento)
        return Arquivos.GetPathDownloadEvento(Item.resEvento.tpEvento, Item.resDFe.xNome, Item.resEvento.CNPJCPF,
                                              Item.resDFe.IE, data);
    return Arquivos.GetPathDownloadEvento(Item.procEvento.tpEvento, Item.resDFe.xNome, Item.procEvento.CNPJ,
                                          Item.resDFe.IE, data);
}

std::string TDocumentosDistribuidos::Guardar(TdocZipCollectionItem& Item, TROZuDFe& Componente, TArquivosConf& Arquivos,
                                             bool PorEmissao, const std::function<void(const std::string&)>& Log,
                                             bool SalvarEventos) const {
    if (Item.XML.empty()) return "";
    // Kinds the stack does not file leave silently; only a filed kind with an unusable identifier
    // reaches the log line below.
    if (!EhDoDocumento(Item.schema) && !EhDoEvento(Item.schema)) return "";
    const std::string nome = NomeDoArquivo(Item);
    if (nome.empty()) {
        Log("Documento do NSU " + SomenteDigitos(Item.NSU) +
            " ignorado: a resposta não traz um identificador válido para o nome do arquivo.");
        return "";
    }
    // The name is returned even when nothing is to be written, so the caller's list still shows
    // the document while its NomeArq is left alone.
    if (!Arquivos.Salvar || (EhDoEvento(Item.schema) && !SalvarEventos)) return nome;
    const std::string pasta = CaminhoComBarra(Pasta(Arquivos, Item, PorEmissao));
    // NomeArq is set only after Gravar reports success. A failed write still returns the name, so
    // a listed name alone does not prove that a file exists; check the item's NomeArq for that.
    if (Componente.Gravar(nome, Item.XML, pasta)) Item.NomeArq = pasta + nome;
    return nome;
}

std::string TDocumentosDistribuidos::LerEGuardar(TRetDistDFeInt& Retorno, const std::string& Texto,
                                                 const std::string& RetornoWS, TROZuDFe& Componente,
                                                 TArquivosConf& Arquivos, bool PorEmissao,
                                                 const std::function<void(const std::string&)>& Log, TStringList& Lista,
                                                 bool SalvarEventos) const {
    Retorno.Leitor.Arquivo = Texto;
    if (!Retorno.LerXml()) throw VIVOvOVaRuruvizir("Erro ao obter resposta do webservice.\r\n" + RetornoWS);
    std::string nome;
    for (TdocZipCollectionItem& item : Retorno.docZip) {
        // Overwritten on each pass: if the third of three items gets no name, the result is empty
        // although Lista holds the first two.
        nome = Guardar(item, Componente, Arquivos, PorEmissao, Log, SalvarEventos);
        if (!nome.empty()) Lista.Add(nome);
    }
    return nome;
}

bool DistribuicaoRespondida(const TRetDistDFeInt& Retorno) { return Retorno.cStat == 137 || Retorno.cStat == 138; }

std::string TextoLogDistribuicao(const TRetDistDFeInt& r) {
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
           " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
           " \r\nStatus Descrição: " + r.xMotivo +
           " \r\nResposta: " + (r.dhResp == 0 ? "" : FormatarDataHoraBR(r.dhResp)) + " \r\nÚltimo NSU: " + r.ultNSU +
           " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}
