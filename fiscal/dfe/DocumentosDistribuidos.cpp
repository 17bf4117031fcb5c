#include "fiscal/dfe/DocumentosDistribuidos.h"

#include <algorithm>
#include <cctype>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t DigitosChave = 44;
constexpr size_t DigitosIdEvento = 52;  // event code 6, key 44, sequence 2
constexpr const char* PrefixoIdEvento = "ID";

bool DigitosDoTamanho(const std::string& Texto, size_t Tamanho) {
    return Texto.size() == Tamanho &&
           std::all_of(Texto.begin(), Texto.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::string TDocumentosDistribuidos::NomeDoArquivo(const TdocZipCollectionItem& Item) const {
    if (EhDocumento(Item.schema))
        return DigitosDoTamanho(Item.resDFe.chDFe, DigitosChave) ? Item.resDFe.chDFe + SufixoDocumento : "";
    if (Item.schema != SchemaEvento) return "";
    const std::string& id = Item.procEvento.Id;
    const std::string digitos = StartsStr(PrefixoIdEvento, id) ? id.substr(2) : "";
    return DigitosDoTamanho(digitos, DigitosIdEvento) ? digitos + SufixoEvento : "";
}

std::string TDocumentosDistribuidos::Pasta(TArquivosConf& Arquivos, const TdocZipCollectionItem& Item,
                                           bool PorEmissao) const {
    TDateTime data = 0;  // today
    if (PorEmissao) data = Item.resDFe.dhEmi != 0 ? Item.resDFe.dhEmi : Item.procEvento.dhEvento;
    if (EhDocumento(Item.schema))
        return Arquivos.GetPathDownload(Item.resDFe.xNome, Item.resDFe.CNPJCPF, Item.resDFe.IE, data);
    return Arquivos.GetPathDownloadEvento(Item.procEvento.tpEvento, Item.resDFe.xNome, Item.procEvento.CNPJ,
                                          Item.resDFe.IE, data);
}

std::string TDocumentosDistribuidos::Guardar(TdocZipCollectionItem& Item, TROZuDFe& Componente, TArquivosConf& Arquivos,
                                             bool PorEmissao,
                                             const std::function<void(const std::string&)>& Log) const {
    if (Item.XML.empty()) return "";
    if (!EhDocumento(Item.schema) && Item.schema != SchemaEvento) return "";
    const std::string nome = NomeDoArquivo(Item);
    if (nome.empty()) {
        Log("Documento do NSU " + SomenteDigitos(Item.NSU) +
            " ignorado: a resposta não traz um identificador válido para o nome do arquivo.");
        return "";
    }
    if (!Arquivos.Salvar) return nome;
    const std::string pasta = CaminhoComBarra(Pasta(Arquivos, Item, PorEmissao));
    if (Componente.Gravar(nome, Item.XML, pasta)) Item.NomeArq = pasta + nome;
    return nome;
}

std::string TextoLogDistribuicao(const TRetDistDFeInt& r) {
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
           " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
           " \r\nStatus Descrição: " + r.xMotivo +
           " \r\nResposta: " + (r.dhResp == 0 ? "" : FormatarDataHoraBR(r.dhResp)) + " \r\nÚltimo NSU: " + r.ultNSU +
           " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}
