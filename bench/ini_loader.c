/* The yardstick of the resave benchmark: a minimal INI loader in plain C, in
 * the manner of the small C libraries games use. It reads every file named on
 * the command line line by line, recognises "[section]" headers and
 * "key=value" lines and keeps every section, key and value in memory (one
 * allocation each), then frees it all. No types, no escapes, no writing: what
 * is left is the bare cost of getting the same bytes into memory as strings.
 * Prints the number of keys read.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct pair {
    char* key;
    char* value;
};

struct section {
    char* name;
    struct pair* pairs;
    size_t count, capacity;
};

struct ini {
    struct section* sections;
    size_t count, capacity;
};

static char* copy(const char* text, size_t len) {
    char* out = malloc(len + 1);
    if (out == NULL)
        exit(2);
    memcpy(out, text, len);
    out[len] = 0;
    return out;
}

static void* grow(void* block, size_t* capacity, size_t size) {
    *capacity = *capacity ? *capacity * 2 : 16;
    block = realloc(block, *capacity * size);
    if (block == NULL)
        exit(2);
    return block;
}

static void add_section(struct ini* ini, const char* name, size_t len) {
    if (ini->count == ini->capacity)
        ini->sections = grow(ini->sections, &ini->capacity, sizeof(struct section));
    struct section* s = &ini->sections[ini->count++];
    s->name = copy(name, len);
    s->pairs = NULL;
    s->count = s->capacity = 0;
}

static void add_pair(struct section* s, const char* line, const char* equals, const char* end) {
    if (s->count == s->capacity)
        s->pairs = grow(s->pairs, &s->capacity, sizeof(struct pair));
    s->pairs[s->count].key = copy(line, (size_t)(equals - line));
    s->pairs[s->count].value = copy(equals + 1, (size_t)(end - equals - 1));
    s->count++;
}

static size_t load(struct ini* ini, const char* path) {
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return 0;
    static char line[65536];
    size_t keys = 0;
    while (fgets(line, sizeof line, file)) {
        size_t len = strlen(line);
        while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r'))
            line[--len] = 0;
        if (len == 0 || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            char* close = strchr(line, ']');
            if (close != NULL) {
                add_section(ini, line + 1, (size_t)(close - line - 1));
                continue;
            }
        }
        char* equals = strchr(line, '=');
        if (equals == NULL || ini->count == 0)
            continue;
        add_pair(&ini->sections[ini->count - 1], line, equals, line + len);
        keys++;
    }
    fclose(file);
    return keys;
}

static void release(struct ini* ini) {
    for (size_t i = 0; i < ini->count; i++) {
        struct section* s = &ini->sections[i];
        for (size_t k = 0; k < s->count; k++) {
            free(s->pairs[k].key);
            free(s->pairs[k].value);
        }
        free(s->pairs);
        free(s->name);
    }
    free(ini->sections);
}

int main(int argc, char** argv) {
    size_t keys = 0;
    for (int i = 1; i < argc; i++) {
        struct ini ini = {NULL, 0, 0};
        keys += load(&ini, argv[i]);
        release(&ini);
    }
    printf("%zu keys\n", keys);
    return keys > 0 ? 0 : 1;
}
