/*
 * Entry point: runs the application and returns its exit code.
 */
#include "app/Anwendung.h"

int main(int argc, char** argv) {
    return anwendungAusfuehren(argc, argv);
}
