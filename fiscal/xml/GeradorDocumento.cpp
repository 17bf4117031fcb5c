/*
 * Resets a TGerador before a document is generated, and writes two groups around the document's
 * own: the supplement with its CDATA field and the technical responsible.
 */
#include "fiscal/xml/GeradorDocumento.h"

#include "fiscal/xml/CNPJAlfanumerico.h"

#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuDFeUtil.h"

// Of the options, only the indentation level is reset; the caller's other settings stay.
void IniciarGeracao(TGerador& Gerador) {
    Gerador.ListaDeAlertas.Clear();
    Gerador.LayoutArquivoTXT.Clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    Gerador.Opcoes.NivelIdentacao = 0;
    Gerador.TagNivel.clear();
}

void wSuplementoCData(TGerador& Gerador, const TGrupoLayout& Grupo, const TCampoLayout& Campo,
                      const std::string& Texto) {
    if (Texto.empty()) return;
    Abrir(Gerador, Grupo);
    // The group is already open here, so a refused text still leaves the group in the XML with its
    // field empty.
    if (Texto.find("]]>") != std::string::npos) {
        Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao ? Campo.Descricao : "", "Conteúdo inválido");
        Gerador.wCampo(Campo, "");
    } else {
        Gerador.wCampo(Campo, "<![CDATA[" + Texto + "]]>", false);
    }
    Fechar(Gerador, Grupo);
}

void wInfRespTec(TGerador& Gerador, const TCamposRespTec& Campos, const TinfRespTec& Resp, int32_t IdCSRT,
                 const std::string& CSRT, const std::string& Chave) {
    if (Resp.CNPJ.empty()) return;
    Abrir(Gerador, Campos.Grupo);
    if (Campos.AdmiteCNPJAlfanumerico)
        wCampoCNPJAlfanumerico(Gerador, Campos.CNPJ.ID, Resp.CNPJ, 1058, true);
    else
        Gerador.wCampoCNPJ(Campos.CNPJ.ID, Resp.CNPJ, 1058, true);
    Gerador.wCampo(Campos.xContato, Resp.xContato);
    Gerador.wCampo(Campos.email, Resp.email);
    Gerador.wCampo(Campos.fone, Resp.fone);
    // An identifier of 0 counts as not given. The hash is computed from Chave, so the key must be
    // final before this group is written.
    if (IdCSRT != 0 && !CSRT.empty()) {
        Gerador.wCampo(Campos.idCSRT, IdCSRT);
        Gerador.wCampo(Campos.hashCSRT, HashCSRT(CSRT, Chave));
    }
    Fechar(Gerador, Campos.Grupo);
}
