#include "fiscal/xml/GeradorDocumento.h"

#include "fiscal/xml/GeradorLayout.h"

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
    if (Texto.find("]]>") != std::string::npos) {
        Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao ? Campo.Descricao : "", "Conteúdo inválido");
        Gerador.wCampo(Campo, "");
    } else {
        Gerador.wCampo(Campo, "<![CDATA[" + Texto + "]]>", false);
    }
    Fechar(Gerador, Grupo);
}
